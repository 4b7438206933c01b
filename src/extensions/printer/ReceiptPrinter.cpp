// libxq_printer.so: prints one plain text, the arcade receipt, on the default
// CUPS destination without any dialog. xq_printerPrint copies the text and
// answers at once; a worker thread lays it out (ReceiptLayout), draws it as a PDF
// (ReceiptPage) on the destination's default media and sends it as one job named
// "xq_printer". A failed job ends with one debug line; nothing reaches the game,
// and a slow or hung printer never stops the game loop. Shutdown waits a bounded
// time for the running job.
#include "platform/s3eEdk.h"

#include "extensions/printer/PrintError.h"
#include "extensions/printer/ReceiptPage.h"

#include <cups/cups.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using namespace receipt;

namespace {

constexpr auto kShutdownWait = std::chrono::seconds(10);
constexpr const char* kJobName = "xq_printer";

// A debug line as the game writes them: only with QUORBLE_DEBUG=1.
void debugLine(std::string text)
{
    const char* debug = std::getenv("QUORBLE_DEBUG");
    if (!debug || std::string(debug) != "1")
        return;
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    if (text.size() > 127)
        text.resize(127);
    std::fprintf(stderr, "%s\n", text.c_str());
}

struct DestFree { void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); } };
struct InfoFree { void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); } };

Media fromSize(const cups_size_t& size)
{
    return Media{size.width, size.length, size.left, size.top, size.right, size.bottom};
}

// The destination's default media; its "media" option; else A4.
Media defaultMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    cups_size_t size{};
    if (info && cupsGetDestMediaDefault(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) && size.width > 0
        && size.length > 0)
        return fromSize(size);
    if (const char* name = cupsGetOption("media", dest->num_options, dest->options)) {
        pwg_media_t* media = pwgMediaForPWG(name);
        if (!media)
            media = pwgMediaForLegacy(name);
        if (media && media->width > 0 && media->length > 0)
            return Media{media->width, media->length, 0, 0, 0, 0};
    }
    return Media{};
}

// Everything goes through the scheduler named by the environment (CUPS_SERVER,
// else the system's), which also names the default destination (LPDEST, PRINTER,
// the user's options, the scheduler's default).
void printReceipt(const std::string& text)
{
    http_t* const http = CUPS_HTTP_DEFAULT;
    std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(http, nullptr, nullptr));
    if (!dest)
        throw PrintError("PrintDlg failed");
    std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http, dest.get()));
    if (!info)
        throw PrintError("StartDocA failed", cupsLastErrorString());

    const std::string pdf = renderPdf(text, defaultMedia(http, dest.get(), info.get()));

    int job = 0;
    if (cupsCreateDestJob(http, dest.get(), info.get(), &job, kJobName, 0, nullptr) > IPP_STATUS_OK_CONFLICTING)
        throw PrintError("StartDocA failed", cupsLastErrorString());
    const bool sent =
        cupsStartDestDocument(http, dest.get(), info.get(), job, kJobName, CUPS_FORMAT_PDF, 0, nullptr, 1)
            == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(http, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    const bool finished = cupsFinishDestDocument(http, dest.get(), info.get()) <= IPP_STATUS_OK_CONFLICTING;
    if (!sent || !finished) {
        const std::string why = cupsLastErrorString();
        cupsCancelDestJob(http, dest.get(), job);
        throw PrintError("EndDoc failed", why);
    }
}

// The one job routine: no error leaves it.
void runJob(const std::string& text)
{
    try {
        printReceipt(text);
    } catch (const std::exception& e) {
        debugLine(std::string("xq_printer: ") + e.what());
    } catch (...) {
        debugLine("xq_printer: print failed");
    }
}

// Jobs waiting for the worker. The worker thread holds its own reference, so a
// job still running after the bounded wait at shutdown keeps what it uses.
struct Jobs {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<std::string> queue;
    bool stopping = false;
    bool workerRunning = false;
};

std::mutex gMutex;
std::shared_ptr<Jobs> gJobs;

void work(std::shared_ptr<Jobs> jobs)
{
    std::unique_lock<std::mutex> lock(jobs->mutex);
    for (;;) {
        jobs->wake.wait(lock, [&] { return !jobs->queue.empty() || jobs->stopping; });
        if (jobs->queue.empty())
            break;
        const std::string text = std::move(jobs->queue.front());
        jobs->queue.pop_front();
        lock.unlock();
        runJob(text);
        lock.lock();
    }
    jobs->workerRunning = false;
    jobs->done.notify_all();
}

int xq_printerPrint(const char* text)
{
    if (!text)
        return 0;
    std::lock_guard<std::mutex> guard(gMutex);
    if (!gJobs)
        gJobs = std::make_shared<Jobs>();
    std::lock_guard<std::mutex> lock(gJobs->mutex);
    gJobs->queue.emplace_back(text);
    if (!gJobs->workerRunning) {
        try {
            std::thread(work, gJobs).detach();
            gJobs->workerRunning = true;
        } catch (const std::exception& e) {
            gJobs->queue.clear();
            debugLine(std::string("xq_printer: ") + e.what());
            return 0;
        }
    }
    gJobs->wake.notify_one();
    return 0;
}

int32_t xq_printerInit() { return 0; }

// Lets queued and running jobs finish for a bounded time, then leaves them behind.
void xq_printerTerminate()
{
    std::lock_guard<std::mutex> guard(gMutex);
    if (!gJobs)
        return;
    std::shared_ptr<Jobs> jobs = std::move(gJobs);
    std::unique_lock<std::mutex> lock(jobs->mutex);
    jobs->stopping = true;
    jobs->wake.notify_all();
    if (!jobs->done.wait_for(lock, kShutdownWait, [&] { return !jobs->workerRunning; }))
        debugLine("xq_printer: a print job is still running at shutdown");
}

} // namespace

extern "C" __attribute__((visibility("default"))) void RegisterExt(const s3eEdkApi* api)
{
    if (!api || !api->registerExt)
        return;
    void* table[] = {reinterpret_cast<void*>(&xq_printerPrint)};
    const int32_t flags[] = {0};
    api->registerExt("xq_printer", table, sizeof table, flags, xq_printerInit, xq_printerTerminate, 0);
}
