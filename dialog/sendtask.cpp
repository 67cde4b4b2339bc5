#include "dialog/sendtask.h"

#include "transport/reportsender.h"
#include "transport/transferobserver.h"
#include "transport/utfconversion.h"

#include <cstdint>
#include <memory>
#include <utility>

// Runs the exchange on the upload thread; the transport reports to it as its observer.
class SendWorker : public BackgroundWork, private transport::TransferObserver {
public:
    explicit SendWorker(transport::UploadRequest request) : request(std::move(request)) {}

    void run() override;
    // Only once the thread has been joined.
    const transport::UploadResult& sent() const { return result; }

private:
    void bodyProgress(std::uint64_t sentNow, std::uint64_t totalNow) override { setProgress(sentNow, totalNow); }
    bool cancelRequested() override { return BackgroundWork::cancelRequested(); }

    const transport::UploadRequest request;
    transport::UploadResult result;  // written by the upload thread before its end
};

void SendWorker::run()
{
    // A new sender per upload reads the checkpoint file afresh; it writes it on the
    // upload thread, and only one upload runs at a time.
    transport::ReportSender sender(transport::fromUtf8(SendTask::checkpointPath));
    result = sender.send(request, this);
}

SendTask::SendTask(transport::UploadRequest request)
    : BackgroundTask(std::make_unique<SendWorker>(std::move(request)))
{
}

void SendTask::emitEnded()
{
    emit ended(worker().sent());
}

SendWorker& SendTask::worker() const
{
    return static_cast<SendWorker&>(work());
}
