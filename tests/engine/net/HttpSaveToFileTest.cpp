// Answers streamed to a file: the cap counts bytes as they arrive (a chunked answer announces
// no length), and a failed or cut transfer leaves no file.

#include "engine/net/Http.h"

#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;
using ostra_test::LoopbackHttpServer;

class HttpSaveToFileTest : public ostra_test::EngineFixture {
protected:
    // Sends one request and runs frames until its callback has filled result. The 15 s wait
    // outlasts the 10 s request time-out, so a stalled transfer still comes back as an answer; an
    // empty optional means no callback came at all.
    std::optional<HttpResponse> Fetch(const std::string& url, const std::string& file, int64_t cap) {
        std::optional<HttpResponse> result;
        HttpRequest r;
        r.url = url;
        r.timeoutSeconds = 10.0f;
        r.saveToFile = file;
        r.maxResponseBytes = cap;
        Http::Current().Send(std::move(r), [&](const HttpResponse& res) { result = res; });
        RunUntil([&] { return result.has_value(); }, 15.0);
        return result;
    }
    ostra_test::TempDir dir;
};

TEST_F(HttpSaveToFileTest, BodiesStreamToTheFileAndTheCapCountsArrivingBytes) {
    LoopbackHttpServer srv;
    srv.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(300000, 'a'), "application/octet-stream");
    });
    // Chunked: no announced length, 64 KiB at a time, for ever.
    srv.server().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        // Each call writes one block and the provider never ends the body, so the client has to
        // stop the transfer. With the 1 << 20 cap (1,048,576 bytes), 16 blocks of 65,536 fill it
        // exactly and the 17th goes over.
        res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
            std::string block(65536, 'b');
            return sink.write(block.data(), block.size());
        });
    });
    srv.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    srv.server().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        // Announces 200,000 bytes but delivers 100,000: the call at offset 0 writes half, the
        // next, at offset 100,000, returns false and breaks off the answer.
        res.set_content_provider(200000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= 100000) return false;
                                     std::string half(100000, 'c');
                                     return sink.write(half.data(), half.size());
                                 });
    });
    ASSERT_TRUE(srv.Start());
    const std::string file = dir.path() + "/out.part";

    auto ok = Fetch(srv.Url("/ok"), file, 1 << 20);
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->Succeeded()) << ok->error;
    EXPECT_TRUE(ok->body.empty()) << "the body went to the file";
    EXPECT_EQ(std::filesystem::file_size(file), 300000u);

    // The same path is used throughout, and the 300,000 bytes from /ok are still there when the
    // loop starts. A failed transfer must therefore also leave no older file under that name.
    for (const char* path : {"/endless", "/missing", "/cut"}) {
        auto r = Fetch(srv.Url(path), file, 1 << 20);
        ASSERT_TRUE(r.has_value()) << path;
        EXPECT_FALSE(r->Succeeded()) << path;
        EXPECT_FALSE(std::filesystem::exists(file)) << path << ": no partial file stays";
    }
    auto endless = Fetch(srv.Url("/endless"), file, 1 << 20);
    ASSERT_TRUE(endless.has_value());
    // Checks the reason as well, so that a time-out or a dropped connection cannot pass for the
    // cap.
    EXPECT_NE(endless->error.find("larger than"), std::string::npos) << endless->error;

    // The server would answer this with 200, but the target folder does not exist. A file that
    // cannot be opened is reported through networkError, like a failed transfer.
    auto nowhere = Fetch(srv.Url("/ok"), dir.path() + "/no/such/folder/x", 1 << 20);
    ASSERT_TRUE(nowhere.has_value());
    EXPECT_TRUE(nowhere->networkError);
}

}  // namespace
