/*
 * Checks, against a loopback server, what downloads leave on disk, how failures are reported, how
 * queued tasks take turns and how progress counts. A test gives the server a handler, passes the
 * server's Url to Downloader, OrvDownload or OrvDownloadManager, runs frames until the work ends
 * or a deadline passes, then looks at the temporary folder. State that a handler shares with its
 * test is atomic or written under a mutex.
 */
#include "game/services/Downloader.h"
#include "game/services/OrvDownload.h"
#include "game/services/OrvDownloadManager.h"

#include "ServicesFixture.h"
#include "engine/net/Http.h"
#include "support/LoopbackService.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace {

using ostra::Downloader;
using ostra::OrvDownloadManager;
using ostra_test::LoopbackReply;
using ostra_test::LoopbackRequest;
using ostra_test::LoopbackService;

class DownloadTest : public ServicesTest {
protected:
    // Gives no sign of whether the read worked, so tests that care which files exist also compare
    // AllFiles().
    std::string Read(const std::string& path) {
        std::string s;
        engine::FileSystem::ReadAllText(path, s);
        return s;
    }
    // Every file below the test's folder, relative names.
    std::vector<std::string> AllFiles() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), dir.path()).string());
        // Directory iteration has no fixed order, so without the sort a comparison with a fixed
        // list could fail at random. Paths start at the temporary folder, not at dataDir, which is
        // why expected names begin with "data/".
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(DownloadTest, DownloadCreatesTheFolderAndLeavesNoPartFile) {
    LoopbackService server([](const LoopbackRequest& r) { return LoopbackReply{200, "bytes of " + r.path}; });
    ASSERT_TRUE(server.ok());
    // Neither "new" nor "folder" has been made by the test; the download has to create both.
    const std::string target = dataDir + "/new/folder/a.bin";
    auto task = Downloader::Download(server.Url("/files/a.bin"), 5, target);
    ASSERT_TRUE(Await(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
    // The reply carries the request path, so the text proves both that the right address was asked
    // for and that the body reached the target.
    EXPECT_EQ(Read(target), "bytes of /files/a.bin");
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"data/new/folder/a.bin"});
}

// Tries four failures in turn: an error status, an announced length one byte over the cap, the
// same excess without a length, and a connection cut halfway. The caller must get the same fault
// text for all four, and no file may stay.
TEST_F(DownloadTest, FailuresLeaveNeitherTheTargetNorAPartFile) {
    std::atomic<int> which{0};
    LoopbackService server([&](const LoopbackRequest&) {
        switch (which.load()) {
            case 0: return LoopbackReply{404, "nope"};
            case 1: {
                LoopbackReply r{200, std::string(Downloader::kMaxDownloadBytes + 1, 'x')};
                return r;
            }
            case 2: {
                // Chunked, no length announced: only the bytes counted as they arrive can refuse it.
                LoopbackReply r{200, std::string(Downloader::kMaxDownloadBytes + 1, 'c')};
                r.holdHalfwayUntil = [] { return true; };
                r.announceLength = false;
                return r;
            }
            // The status is 200 here, so only the missing rest of the body can show the failure.
            default: {
                LoopbackReply r{200, std::string(100000, 'y')};
                r.cutHalfway = true;
                return r;
            }
        }
    });
    ASSERT_TRUE(server.ok());
    for (int i = 0; i < 4; ++i) {
        which = i;
        engine::LogCapture log;
        auto task = Downloader::Download(server.Url("/f.bin"), 10, dataDir + "/dl/f.bin");
        ASSERT_TRUE(Await(task, 20.0));
        EXPECT_EQ(FaultOf(task), "Network Get Error") << i;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Network Get "), 1) << i;
        EXPECT_TRUE(AllFiles().empty()) << i;
    }
}

TEST_F(DownloadTest, ABodyExactlyAtTheCapArrives) {
    // Exactly at the cap the body arrives; one byte more fails (above).
    LoopbackService server([](const LoopbackRequest&) {
        return LoopbackReply{200, std::string(Downloader::kMaxDownloadBytes, 'z')};
    });
    ASSERT_TRUE(server.ok());
    auto task = Downloader::Get(server.Url("/cap"), 10);
    ASSERT_TRUE(Await(task, 20.0));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
    EXPECT_EQ(task.Result().size(), static_cast<size_t>(Downloader::kMaxDownloadBytes));
}

TEST_F(DownloadTest, QueuedTasksRunOneAfterAnotherIntoTheFolder) {
    std::atomic<int> inFlight{0}, maxInFlight{0};
    std::mutex m;
    std::vector<std::string> order;
    LoopbackService server([&](const LoopbackRequest& r) {
        int now = ++inFlight;
        maxInFlight = std::max(maxInFlight.load(), now);
        {
            std::lock_guard lock(m);
            order.push_back(r.path);
        }
        // The middle task fails on purpose: the queue has to go on to c.bin and still call back
        // for bad.bin.
        LoopbackReply reply{r.path == "/files/bad.bin" ? 500 : 200, "body " + r.path};
        reply.delayMs = 30;
        --inFlight;
        return reply;
    });
    ASSERT_TRUE(server.ok());
    OrvDownloadManager* mng = OrvDownloadManager::Instance();
    ASSERT_NE(mng, nullptr);
    EXPECT_EQ(OrvDownloadManager::Instance(), mng);
    std::vector<std::string> finished;
    // finished has no lock, so this counts on the callbacks coming on the test's own thread.
    auto done = [&](const std::string& url) { finished.push_back(url); };
    const std::string folder = dataDir + "/dl";
    EXPECT_TRUE(mng->AddTask(server.Url("/files/a.bin"), folder, done));
    EXPECT_TRUE(mng->AddTask(server.Url("/files/bad.bin"), folder, done));
    EXPECT_TRUE(mng->AddTask(server.Url("/files/c.bin"), folder, done));
    // Names that would leave the folder or are not plain are refused.
    engine::LogCapture log;
    // "/files/" leaves an empty name, and "%2F" is an escaped slash. The return value tells of the
    // refusal; the checks of order and finished below also show that a refused address is neither
    // fetched nor called back.
    for (const char* bad : {"/files/..", "/files/a%2F..%2Fb", "/files/", "/x/.hidden..", "/files/a b"})
        EXPECT_FALSE(mng->AddTask(server.Url(bad), folder, done)) << bad;
    EXPECT_FALSE(mng->IsAllFinish());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline keeps a stuck queue from hanging the test; the ASSERT below then stops it
    // before half-finished results are compared.
    while (!mng->IsAllFinish() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    ASSERT_TRUE(mng->IsAllFinish());
    EXPECT_EQ(maxInFlight.load(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"/files/a.bin", "/files/bad.bin", "/files/c.bin"}));
    // The failed one still called back with its url and left nothing behind.
    EXPECT_EQ(finished, (std::vector<std::string>{server.Url("/files/a.bin"), server.Url("/files/bad.bin"),
                                                  server.Url("/files/c.bin")}));
    EXPECT_EQ(Read(folder + "/a.bin"), "body /files/a.bin");
    EXPECT_EQ(Read(folder + "/c.bin"), "body /files/c.bin");
    EXPECT_EQ(AllFiles(), (std::vector<std::string>{"data/dl/a.bin", "data/dl/c.bin"}));
}

TEST_F(DownloadTest, ProgressFollowsTheBytesThatArrived) {
    // The server sends half the body and holds the rest until released. With a length announced
    // the progress is the share that arrived; without one it stays 0 while the bytes count up.
    struct Case {
        bool announceLength;
        float halfway;
        int64_t totalHalfway;
    };
    const std::string body(20000, 'p');
    // With a length, halfway is 10000 of 20000 bytes, a progress of 0.5. Without one the total is
    // 0 and the progress stays 0, though 10000 bytes are counted there too.
    for (const Case& c : {Case{true, 0.5f, 20000}, Case{false, 0.0f, 0}}) {
        // Declared before the server, so it is destroyed after it and the handler's reference
        // stays valid.
        std::atomic<bool> release{false};
        LoopbackService server([&](const LoopbackRequest&) {
            LoopbackReply r{200, body, "application/octet-stream"};
            r.holdHalfwayUntil = [&release] { return release.load(); };
            r.announceLength = c.announceLength;
            return r;
        });
        ASSERT_TRUE(server.ok());
        // A file of its own for each case, so the second cannot pass on what the first one wrote.
        const std::string target = dataDir + "/p/" + (c.announceLength ? "a.bin" : "b.bin");
        ostra::OrvDownload download(ostra::OrvDownloadConfig(server.Url("/p.bin"), target));
        EXPECT_EQ(download.Progress(), 0.0f);
        download.StartDownload();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (download.LoadedSize() < 10000 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        // The count can be compared exactly because the server holds back the second 10000 bytes
        // until release is set.
        EXPECT_EQ(download.LoadedSize(), 10000) << c.announceLength;
        EXPECT_EQ(download.TotalSize(), c.totalHalfway) << c.announceLength;
        EXPECT_EQ(download.Progress(), c.halfway) << c.announceLength;
        EXPECT_FALSE(download.IsDone());
        release = true;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!download.IsDone() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        ASSERT_TRUE(download.IsDone());
        // Done means 1 even in the case without a length, where the total is still 0 and no share
        // could be worked out.
        EXPECT_EQ(download.Progress(), 1.0f);
        EXPECT_FALSE(download.Error().has_value());
        EXPECT_EQ(download.LoadedSize(), 20000);
        EXPECT_EQ(download.TotalSize(), c.totalHalfway) << "the counts stay as they ended";
        EXPECT_EQ(Read(target), body);
    }
}

// A progress of 1 says that the download is over, not that it worked. Error() tells the two apart:
// it is empty after a success and holds the fault text here.
TEST_F(DownloadTest, ProgressIsOneOnceAFailedDownloadIsDone) {
    LoopbackService server([](const LoopbackRequest&) { return LoopbackReply{404, "gone"}; });
    ASSERT_TRUE(server.ok());
    engine::LogCapture log;
    ostra::OrvDownload download(ostra::OrvDownloadConfig(server.Url("/gone.bin"), dataDir + "/gone.bin"));
    download.StartDownload();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!download.IsDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    ASSERT_TRUE(download.IsDone());
    EXPECT_EQ(download.Progress(), 1.0f);
    EXPECT_EQ(download.Error(), std::optional<std::string>("Network Get Error"));
    EXPECT_TRUE(AllFiles().empty());
}

// The refusal comes as a faulted task, not as an exception out of Get, so a caller meets it the
// same way as a failed transfer.
TEST_F(DownloadTest, OnlyHttpsOrLoopbackAddressesAreFetched) {
    engine::LogCapture log;
    auto task = Downloader::Get("http://example.com/a.bin", 5);
    ASSERT_TRUE(Await(task));
    EXPECT_EQ(FaultOf(task), "Network Get Error");
    EXPECT_EQ(engine::Http::Current().pendingCount(), 0);
}

}  // namespace
