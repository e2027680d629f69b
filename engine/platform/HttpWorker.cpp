/*
 * Runs HTTP transfers on one thread that owns a curl multi handle. Start and Cancel only put work
 * into jobs_ and cancelled_ under mutex_ and wake the thread; Loop takes both lists, turns jobs
 * into Transfer objects, lets curl drive them and hands each result to onFinished_. A Transfer
 * holds all that one request needs, and its destructor drops an unfinished download file. Perform
 * uses the same Transfer on the calling thread without the loop. The list of extra authorities is
 * shared by all workers and has its own mutex.
 */
#include "engine/platform/HttpWorker.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Extra certificate authorities (PEM) trusted besides the system store, for every transfer.
std::mutex& AuthoritiesMutex() {
    static std::mutex m;
    return m;
}
// Touch the list only while holding AuthoritiesMutex: transfers read it on their own threads while
// others may add to it.
std::vector<std::string>& Authorities() {
    static std::vector<std::string> pems;
    return pems;
}

// Adds the extra authorities to a transfer's TLS context; verification itself stays as set.
CURLcode AddAuthorities(CURL*, void* sslCtx, void*) {
    // curl calls this while it sets up a TLS connection, and any result but CURLE_OK fails that
    // transfer.
    std::lock_guard lock(AuthoritiesMutex());
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
    for (const auto& pem : Authorities()) {
        BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
        if (!bio) return CURLE_SSL_CACERT_BADFILE;
        X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        if (!cert) return CURLE_SSL_CACERT_BADFILE;
        // The store takes its own reference, so ours is still released below.
        X509_STORE_add_cert(store, cert);  // a duplicate is harmless
        X509_free(cert);
    }
    return CURLE_OK;
}

void GlobalInit() {
    // curl_global_init is not thread-safe; the first client (on the main thread) does it once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal is given no end for `b` and would read past
    // a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for a negative char, which bytes above 127
               // can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() of the reverse search points just past the last character to keep. A string of spaces
    // is already empty here, and the erase does nothing.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// A header line with a line break or a NUL would smuggle extra headers (or a second request)
// onto the wire, and a name needs to be a plain token.
bool SafeHeader(const std::pair<std::string, std::string>& h) {
    if (h.first.empty()) return false;
    // This shuts out control characters, the space, DEL and all non-ASCII bytes; a colon would end
    // the name early. Values are checked less strictly and may hold spaces, tabs and non-ASCII
    // bytes.
    for (unsigned char c : h.first)
        if (c <= 32 || c >= 127 || c == ':') return false;
    for (unsigned char c : h.second)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

}  // namespace

float HttpProgress::Fraction() const {
    const int64_t total = expected.load(std::memory_order_relaxed);
    // `expected` is negative until a length is known and may be 0 for an empty body; both give 0
    // and avoid the division. With 50 of 200 bytes in, the result is 0.25; 300 of 200, possible
    // with a compressed answer, is held at 1.
    if (total <= 0) return 0.0f;
    const auto got = static_cast<double>(received.load(std::memory_order_relaxed));
    const double f = got / static_cast<double>(total);
    return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

std::string HttpResponse::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

// One transfer in progress: the request (curl reads the body and URL from it), what has come
// back so far, and curl's own handles.
struct HttpWorker::Transfer {
    int id = 0;
    HttpRequest request;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string statusLine;
    bool tooLarge = false;
    bool refused = false;  // rejected before any byte was sent
    bool writeFailed = false;
    bool created = false;  // this transfer made the file
    bool kept = false;     // the saved file is the finished answer
    std::FILE* file = nullptr;
    // Counted apart from the body, which stays empty when the answer goes to a file.
    int64_t received = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // A handle that was added to the multi handle must be taken out before this runs; Loop's
    // `remove` sees to that. The header list is freed after the handle that refers to it.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
        // Aborted or failed: no partial file stays behind.
        if (file) std::fclose(file);
        if (created && !kept) std::remove(request.saveToFile.c_str());
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        // The check comes before the chunk is stored: with a limit of 100 and 90 bytes received, a
        // chunk of 10 passes and one of 20 ends the transfer. A limit of 0 or less turns the check
        // off.
        if (t->request.maxResponseBytes > 0 &&
            t->received + static_cast<int64_t>(n) > t->request.maxResponseBytes) {
            t->tooLarge = true;
            return 0;  // makes curl end the transfer with a write error
        }
        t->received += static_cast<int64_t>(n);
        if (HttpProgress* p = t->request.progress.get()) {
            // Read once the last answer's headers are in; a decoded body may outgrow it.
            if (p->expected.load(std::memory_order_relaxed) < 0) {
                // curl reports -1 when the server gave no length; `expected` then stays negative
                // and the next chunk asks again.
                curl_off_t length = -1;
                if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
                    length >= 0)
                    p->expected.store(static_cast<int64_t>(length), std::memory_order_relaxed);
            }
            p->received.store(t->received, std::memory_order_relaxed);
        }
        if (t->file) {
            if (std::fwrite(data, 1, n, t->file) != n) {
                t->writeFailed = true;
                return 0;
            }
            return n;
        }
        t->response.body.append(data, n);
        return n;
    }

    // curl passes one whole header line per call, the status line and the closing blank line
    // included. The blank line has no colon and is skipped. Returning anything but `n` would abort
    // the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        std::string line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new answer starts (after a redirect or a 100 Continue): only the last one counts.
            t->response.headers.clear();
            t->statusLine = Trim(line);
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            t->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return n;
    }

    // Prepares the easy handle. False when the request is refused before sending.
    bool Configure() {
        easy = curl_easy_init();
        if (!easy) {
            Refuse("cannot create a transfer");
            return false;
        }
        if (request.url.empty()) {
            Refuse("empty address");
            return false;
        }
        for (const auto& h : request.headers) {
            if (!SafeHeader(h)) {
                Refuse("invalid header \"" + h.first + "\"");
                return false;
            }
            // To curl, "Name:" without a value means "leave this header out", while "Name;" sends
            // it empty. So an empty "X-Tag" becomes "X-Tag;" and a filled one "X-Tag: 7". The list
            // copies the text, so `line` may go.
            std::string line = h.first + (h.second.empty() ? ";" : ": " + h.second);
            headerList = curl_slist_append(headerList, line.c_str());
        }
        if (!request.saveToFile.empty()) {
            // Opened before anything is sent, so a path that cannot be written costs no request.
            // `created` is set only after a successful open, which keeps the destructor from
            // removing a path this transfer could not open.
            file = std::fopen(request.saveToFile.c_str(), "wb");
            if (!file) {
                Refuse("cannot write " + request.saveToFile);
                return false;
            }
            created = true;
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Never follow a redirect down to plain http.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &AddAuthorities);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for resolving
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Ostra");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, HttpWorker::TimeoutMilliseconds(request));
        if (request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl does not copy the body but reads it from `request` while sending. The explicit
            // size lets it hold NUL bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        return true;
    }

    // Records an answer for a request curl never ran. Complete leaves such an answer alone, and
    // Loop reports it by its `refused` flag, since curl will send no message about it.
    void Refuse(const std::string& why) {
        refused = true;
        response.networkError = true;
        response.error = why;
    }

    // Fills in the result once curl has finished with `code`.
    void Complete(CURLcode code) {
        if (refused) return;
        if (code != CURLE_OK) {
            response.networkError = true;
            response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            // Both cases made OnBody return 0, which curl reports as the same write error; the
            // flags tell them apart.
            if (tooLarge)
                response.error = "answer larger than " + std::to_string(request.maxResponseBytes) + " bytes";
            else if (writeFailed)
                response.error = "cannot write " + request.saveToFile;
            else
                response.error =
                    errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
            // A transfer can break off after the status and part of the body came in; both are
            // cleared so that nobody takes the rest for an answer.
            response.status = 0;
            response.body.clear();
            return;
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // A 404 is still CURLE_OK here, so it is no network error; its text is the status line,
        // such as "HTTP/1.1 404 Not Found".
        if (!response.Succeeded())
            response.error = statusLine.empty() ? "HTTP " + std::to_string(status) : statusLine;
        if (file) {
            // fclose writes out the last buffered bytes, so a full disk may show only now. The
            // pointer is cleared because the destructor would close the file again.
            bool closed = std::fclose(file) == 0;
            file = nullptr;
            if (!closed && response.Succeeded()) {
                response.networkError = true;
                response.error = "cannot write " + request.saveToFile;
            }
            // For any other status the file holds an error page, and `kept` stays false so that
            // the destructor removes it.
            kept = response.Succeeded();
        }
    }
};

// The text is parsed once here just to test it: a bad entry in the list would make AddAuthorities
// fail every later TLS setup. Only the first certificate in `pem` counts, here and there.
bool HttpWorker::TrustAuthority(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return false;
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!cert) return false;
    X509_free(cert);
    std::lock_guard lock(AuthoritiesMutex());
    Authorities().push_back(pem);
    return true;
}

void HttpWorker::ForgetTrustedAuthorities() {
    std::lock_guard lock(AuthoritiesMutex());
    Authorities().clear();
}

// curl's global setup has to come before the multi handle. If that handle cannot be made, no
// thread starts and Start answers every request with a failure.
HttpWorker::HttpWorker(Finished onFinished) : onFinished_(std::move(onFinished)) {
    GlobalInit();
    multi_ = curl_multi_init();
    if (multi_) thread_ = std::thread([this] { Loop(); });
}

// The order matters: set the flag, wake the thread out of its poll, join it, and only then free
// the multi handle it was using. Must not run on the worker thread itself, for instance inside
// onFinished_, because a thread cannot join itself.
HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

long HttpWorker::TimeoutMilliseconds(const HttpRequest& request) {
    float seconds = request.timeoutSeconds;
    // NaN fails the first test too.
    if (!(seconds > 0)) seconds = HttpRequest::kDefaultTimeoutSeconds;
    seconds = std::min(seconds, HttpRequest::kMaxTimeoutSeconds);
    // At least 1 ms: curl reads 0 as "no limit".
    return std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0));
}

void HttpWorker::Start(int id, HttpRequest request, HttpTransport fake) {
    if (!multi_) {
        HttpResponse failed;
        failed.networkError = true;
        failed.error = "no transfer pool";
        // Here the callback runs on the caller's thread, before Start returns; otherwise it runs
        // on the worker thread.
        if (onFinished_) onFinished_(id, std::move(failed));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, std::move(request), std::move(fake)});
    }
    Wake();
}

// Takes effect at the start of the worker's next round, so a result that is being finished
// meanwhile can still be reported. An id that matches nothing is ignored.
void HttpWorker::Cancel(int id) {
    {
        std::lock_guard lock(mutex_);
        cancelled_.push_back(id);
    }
    Wake();
}

HttpResponse HttpWorker::Perform(const HttpRequest& request) {
    GlobalInit();
    Transfer t;
    t.request = request;
    // A refused request skips curl, and its response already holds the reason.
    if (t.Configure()) t.Complete(curl_easy_perform(t.easy));
    // The response is moved out before `t` is destroyed, and that destruction removes the file of
    // a failed download.
    return std::move(t.response);
}

namespace {
// A fake transport's answer for a request that saves to a file: the body goes to the file.
void SaveFakeBodyImpl(const std::string& path, HttpResponse& r) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(r.body.data(), 1, r.body.size(), f) == r.body.size();
    // The file is closed even after a short write, and a failing close counts as a failed save.
    if (f) ok = std::fclose(f) == 0 && ok;
    r.body.clear();
    if (!ok) {
        std::remove(path.c_str());
        r.networkError = true;
        r.error = "cannot write " + path;
    }
}
}  // namespace

void HttpWorker::SaveFakeBody(const std::string& path, HttpResponse& r) { SaveFakeBodyImpl(path, r); }

void HttpWorker::Wake() {
    // curl allows this call from any thread. A wake that comes before the poll is not lost: the
    // next poll returns at once.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Report(int id, HttpResponse response) {
    if (onFinished_) onFinished_(id, std::move(response));
}

void HttpWorker::StartTransfer(Job job, std::vector<std::unique_ptr<Transfer>>& live) {
    auto t = std::make_unique<Transfer>();
    t->id = job.id;
    t->request = std::move(job.request);
    // Added to the list even if it is about to be refused, because Loop finds refused transfers
    // there and answers them.
    live.push_back(std::move(t));
    Transfer& added = *live.back();
    if (!added.Configure() || curl_multi_add_handle(static_cast<CURLM*>(multi_), added.easy) != CURLM_OK) {
        if (!added.refused) added.Refuse("cannot start the transfer");
    }
}

void HttpWorker::Loop() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> live;
    auto remove = [&](size_t i) {
        // A handle must leave the multi handle before the destructor cleans it up. Refused ones
        // were never added.
        if (live[i]->easy && !live[i]->refused) curl_multi_remove_handle(multi, live[i]->easy);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (;;) {
        std::deque<Job> jobs;
        std::vector<int> cancels;
        {
            std::lock_guard lock(mutex_);
            // Jobs still queued and transfers still running at this point are dropped without a
            // report.
            if (stop_) break;
            // Only the swap is done under the lock, so fakes and onFinished_ run without it and
            // may call Start or Cancel.
            jobs.swap(jobs_);
            cancels.swap(cancelled_);
        }
        // Cancels come before the new jobs start, and both lists were taken together, so a job
        // started and cancelled between two rounds never reaches the network.
        for (int id : cancels) {
            for (size_t i = 0; i < live.size(); ++i)
                if (live[i]->id == id) {
                    remove(i);
                    break;
                }
            std::erase_if(jobs, [id](const Job& j) { return j.id == id; });
        }

        for (Job& job : jobs) {
            if (job.fake) {
                HttpResponse r;
                try {
                    // Runs right here on the loop's thread, so a slow fake holds up the real
                    // transfers as well. An exception that got out would end the program.
                    r = job.fake(job.request);
                } catch (...) {
                    r.networkError = true;
                    r.error = "transport failed";
                }
                if (job.request.progress && r.Succeeded()) {
                    const auto size = static_cast<int64_t>(r.body.size());
                    job.request.progress->expected.store(size, std::memory_order_relaxed);
                    job.request.progress->received.store(size, std::memory_order_relaxed);
                }
                if (!job.request.saveToFile.empty() && r.Succeeded()) SaveFakeBody(job.request.saveToFile, r);
                Report(job.id, std::move(r));
            } else {
                StartTransfer(std::move(job), live);
            }
        }
        // Refused transfers never reached curl; answer them now.
        for (size_t i = 0; i < live.size();) {
            if (live[i]->refused) {
                HttpResponse response = std::move(live[i]->response);
                const int id = live[i]->id;
                // The next transfer slides into place `i`, so the index moves on only in the other
                // branch.
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
                Report(id, std::move(response));
            } else {
                ++i;
            }
        }

        int running = 0;
        // Does what can be done without waiting; transfers that ended are then picked up from
        // curl's message queue.
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            for (size_t i = 0; i < live.size(); ++i) {
                if (live[i]->easy != msg->easy_handle) continue;
                live[i]->Complete(msg->data.result);
                // The transfer goes first, so that a failed one's partial file is gone before
                // anyone hears of the failure.
                HttpResponse response = std::move(live[i]->response);
                const int id = live[i]->id;
                // `msg` is no longer valid once its handle is removed, so its result was read
                // before this, and the `break` keeps the loop from looking at it again.
                remove(i);
                Report(id, std::move(response));
                break;
            }
        }
        // Sleeps until a socket is ready, a curl timer is due, Wake is called or a second has
        // passed. Without the wake-up a new job could wait for that whole second.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    while (!live.empty()) remove(live.size() - 1);
}

}  // namespace engine
