// The TLS rules of the HTTP service against a loopback https server whose certificate comes
// from a test certificate authority made here: trusted only once the test adds it, host names
// still checked, nothing older than TLS 1.2, redirects only to https and at most five.

#include "engine/net/Http.h"

#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpWorker;
using ostra_test::LoopbackHttpServer;

// Adds one X.509 v3 extension given in OpenSSL's text form. It must run before the certificate is
// signed, since the signature covers extensions. A failed ASSERT returns from this helper alone;
// the caller carries on with the test marked as failed.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr);
    // X509_add_ext stores a copy, at the end for -1, so ext is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A key and a certificate; signed by `issuer` (and its key), or self-signed when null.
struct Identity {
    // Both handles are owned here and freed in the destructor, so an Identity is passed by
    // reference and not copied. The free functions accept null, which covers one that was never
    // filled.
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~Identity() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    std::string Pem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        // data points into the BIO's own memory, so the text is copied out before BIO_free.
        long n = BIO_get_mem_data(bio, &data);
        std::string out(data, static_cast<size_t>(n));
        BIO_free(bio);
        return out;
    }
};

// Fills id with a fresh P-256 key and a certificate valid for an hour. san is read for server
// certificates only, so an authority may pass null. An issuer must already be filled, as its name
// and key are used here.
void Make(Identity& id, const char* cn, const Identity* issuer, bool ca, const char* san) {
    id.key = EVP_EC_gen("P-256");
    ASSERT_NE(id.key, nullptr);
    id.cert = X509_new();
    X509_set_version(id.cert, 2);
    // Shared by all calls so that no two certificates of one issuer carry the same serial; the
    // first gets 2.
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(id.cert), ++serial);
    // Starts a minute in the past so that a validity check with a slightly different clock does
    // not fail.
    X509_gmtime_adj(X509_getm_notBefore(id.cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(id.cert), 3600);
    X509_set_pubkey(id.cert, id.key);
    X509_NAME* name = X509_get_subject_name(id.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                               0);
    // Without an issuer the certificate names itself, and the signature below uses its own key.
    X509* issuerCert = issuer ? issuer->cert : id.cert;
    X509_set_issuer_name(id.cert, X509_get_subject_name(issuerCert));
    // The authority is marked as a CA that may sign certificates; the others are marked as not a
    // CA and carry the host name or address that clients compare.
    if (ca) {
        AddExt(id.cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        AddExt(id.cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExt(id.cert, issuerCert, NID_basic_constraints, "CA:FALSE");
        AddExt(id.cert, issuerCert, NID_subject_alt_name, san);
    }
    ASSERT_GT(X509_sign(id.cert, issuer ? issuer->key : id.key, EVP_sha256()), 0);
}

class HttpsTrustTest : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        // The authority comes first because the other two are signed with its key.
        Make(ca, "Ostra Test CA", nullptr, true, nullptr);
        Make(server, "127.0.0.1", &ca, false, "IP:127.0.0.1");
        Make(wrongHost, "other.invalid", &ca, false, "DNS:other.invalid");
    }
    // Trust is set through static calls and not held by this fixture, so it is cleared here;
    // otherwise a later test would start with the authority already accepted.
    void TearDown() override { HttpWorker::ForgetTrustedAuthorities(); }

    // Starts an https server with the given identity. maxTls 0 keeps the library's usual protocol
    // range; another value is the newest version the server will speak.
    std::unique_ptr<LoopbackHttpServer> Serve(const Identity& id, int maxTls = 0) {
        std::unique_ptr<httplib::SSLServer> s;
        if (maxTls == 0) {
            s = std::make_unique<httplib::SSLServer>(id.cert, id.key);
        } else {
            s = std::make_unique<httplib::SSLServer>([&id, maxTls](SSL_CTX& ctx) {
                // At its default level OpenSSL 3 turns down TLS 1.0 and 1.1 by itself. Level 0
                // makes the server willing, so that a refusal comes from the client.
                SSL_CTX_set_security_level(&ctx, 0);
                SSL_CTX_set_min_proto_version(&ctx, TLS1_VERSION);
                SSL_CTX_set_max_proto_version(&ctx, maxTls);
                return SSL_CTX_use_certificate(&ctx, id.cert) == 1 &&
                       SSL_CTX_use_PrivateKey(&ctx, id.key) == 1;
            });
        }
        auto srv = std::make_unique<LoopbackHttpServer>(std::move(s));
        srv->server().Get("/x", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        srv->server().Get(R"(/hop/(\d+))",
                          [&srv = *srv](const httplib::Request& req, httplib::Response& res) {
                              // Counts down by redirects: /hop/2 leads to /hop/1, then to /hop/0,
                              // which answers "arrived".
                              int n = std::stoi(req.matches[1]);
                              if (n == 0) return res.set_content("arrived", "text/plain");
                              res.set_redirect(srv.Url("/hop/" + std::to_string(n - 1), "https"));
                          });
        EXPECT_TRUE(srv->Start());
        return srv;
    }

    std::optional<HttpResponse> Fetch(const std::string& url) {
        std::optional<HttpResponse> result;
        HttpRequest r;
        r.url = url;
        r.timeoutSeconds = 5.0f;
        Http::Current().Send(std::move(r), [&](const HttpResponse& res) { result = res; });
        // Waits 8 s against a request time-out of 5 s, so a time-out is still seen as an answer.
        // The short sleep gives the worker real time between frames.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!result && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return result;
    }

    Identity ca, server, wrongHost;
};

TEST_F(HttpsTrustTest, ACertificateFromTheTestAuthorityIsTakenOnlyOnceItIsTrusted) {
    auto srv = Serve(server);
    auto before = Fetch(srv->Url("/x", "https"));
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->networkError);
    EXPECT_NE(before->error.find("certificate"), std::string::npos) << before->error;

    // Server and address are unchanged, so the added authority is the one difference between the
    // two fetches.
    ASSERT_TRUE(HttpWorker::TrustAuthority(ca.Pem()));
    auto after = Fetch(srv->Url("/x", "https"));
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->Succeeded()) << after->error;
    EXPECT_EQ(after->body, "hello");
    EXPECT_FALSE(HttpWorker::TrustAuthority("not a certificate"));
}

TEST_F(HttpsTrustTest, HostNamesAreCheckedEvenForATrustedAuthority) {
    ASSERT_TRUE(HttpWorker::TrustAuthority(ca.Pem()));
    // The chain is valid, but the certificate names other.invalid while the request goes to the
    // loopback address.
    auto srv = Serve(wrongHost);
    auto r = Fetch(srv->Url("/x", "https"));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->networkError);
    EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpsTrustTest, ServersOlderThanTls12AreRefused) {
    ASSERT_TRUE(HttpWorker::TrustAuthority(ca.Pem()));
    auto srv = Serve(server, TLS1_1_VERSION);
    auto r = Fetch(srv->Url("/x", "https"));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->networkError);
    EXPECT_TRUE(r->body.empty());
    // The authority is trusted and the name fits, so a certificate error here would mean that the
    // version was never put to the test.
    EXPECT_EQ(r->error.find("certificate"), std::string::npos) << "refused for its version: " << r->error;
    // The same server allowed TLS 1.2 is taken: the refusal above was the version's.
    auto modern = Serve(server, TLS1_2_VERSION);
    auto ok = Fetch(modern->Url("/x", "https"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->Succeeded()) << ok->error;
}

TEST_F(HttpsTrustTest, RedirectsAreFollowedOverHttpsAtMostFiveTimes) {
    ASSERT_TRUE(HttpWorker::TrustAuthority(ca.Pem()));
    auto srv = Serve(server);
    // /hop/5 takes exactly five redirects (5 to 4, 3, 2, 1, 0); /hop/6 needs a sixth and must
    // fail.
    auto five = Fetch(srv->Url("/hop/5", "https"));
    ASSERT_TRUE(five.has_value());
    EXPECT_TRUE(five->Succeeded()) << five->error;
    EXPECT_EQ(five->body, "arrived");
    auto six = Fetch(srv->Url("/hop/6", "https"));
    ASSERT_TRUE(six.has_value());
    EXPECT_FALSE(six->Succeeded());
    EXPECT_NE(six->body, "arrived");
    // Leaves out the first letter so that "Redirect" and "redirect" both match.
    EXPECT_NE(six->error.find("edirect"), std::string::npos) << six->error;
}

}  // namespace
