/*
 * Adapts plain request and reply structs to cpp-httplib. One lambda serves both GET and POST: it
 * copies the request, calls the test's handler, sleeps if asked, then answers in one of three
 * ways: whole body, a body cut off halfway, or a body paused halfway. The last two use content
 * providers, which the library calls repeatedly with the offset reached so far.
 */
#include "support/LoopbackService.h"

#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <cctype>

namespace ostra_test {

namespace {
bool SameName(const std::string& a, const std::string& b) {
    // Sizes are compared first because std::equal would otherwise read past a shorter b. The casts
    // keep tolower defined for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// Name case is ignored. The first match wins when a header repeats, and a missing header gives the
// same empty string as an empty one.
std::string LoopbackRequest::Header(const std::string& name) const {
    for (const auto& h : headers)
        if (SameName(h.first, name)) return h.second;
    return {};
}

struct LoopbackService::Impl {
    LoopbackHttpServer server;
    Handler handler;
    bool started = false;
};

LoopbackService::LoopbackService(Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    auto serve = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        LoopbackRequest r{req.method, req.path, req.body, {}};
        for (const auto& h : req.headers) r.headers.emplace_back(h.first, h.second);
        LoopbackReply reply = impl->handler(r);
        if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        res.status = reply.status;
        // Checked first, so cutHalfway wins when holdHalfwayUntil is set as well.
        if (reply.cutHalfway) {
            // Shared, because the provider runs after this lambda has returned and its locals are
            // gone.
            auto body = std::make_shared<std::string>(std::move(reply.body));
            res.set_content_provider(body->size(), reply.contentType,
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         size_t half = body->size() / 2;
                                         // A 10-byte body announces 10 and sends 5; the next call
                                         // comes with offset 5 and ends here, leaving the client 5
                                         // bytes short.
                                         if (offset >= half) return false;  // drops the connection
                                         sink.write(body->data() + offset, half - offset);
                                         return true;
                                     });
        } else if (reply.holdHalfwayUntil) {
            auto body = std::make_shared<std::string>(std::move(reply.body));
            auto gate = reply.holdHalfwayUntil;
            // For a 5-byte body, the first call sends 2 bytes, the second waits for the gate and
            // sends 3, and a call at offset 5 finishes. A 1-byte body has half 0, so it waits
            // before sending anything.
            auto send = [body, gate](size_t offset, httplib::DataSink& sink) {
                const size_t half = body->size() / 2;
                if (offset >= body->size()) {
                    // Ends the chunked form, which has no length to tell the library when to stop.
                    sink.done();
                    return true;
                }
                if (offset >= half) {
                    // After the deadline the rest is sent even if the gate never opened.
                    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (!gate() && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    sink.write(body->data() + offset, body->size() - offset);
                } else {
                    sink.write(body->data(), half);
                }
                return true;
            };
            if (reply.announceLength)
                res.set_content_provider(body->size(), reply.contentType,
                                         [send](size_t offset, size_t, httplib::DataSink& sink) {
                                             return send(offset, sink);
                                         });
            else
                res.set_chunked_content_provider(reply.contentType, send);
        } else {
            res.set_content(reply.body, reply.contentType);
        }
    };
    impl_->server.server().Get(".*", serve);
    impl_->server.server().Post(".*", serve);
    // Routes are registered before the server's thread starts. A failed bind leaves started false,
    // which ok() reports.
    impl_->started = impl_->server.Start();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
LoopbackService::~LoopbackService() = default;

bool LoopbackService::ok() const { return impl_->started; }

std::string LoopbackService::Url(const std::string& path) const { return impl_->server.Url(path); }

}  // namespace ostra_test
