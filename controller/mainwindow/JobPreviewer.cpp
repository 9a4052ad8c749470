#include "JobPreviewer.h"

JobPreviewer::JobPreviewer(QObject* parent, Done done) : QObject(parent), done_(std::move(done)) {}

JobPreviewer::~JobPreviewer()
{
    Cancel();
}

void JobPreviewer::Start(const LineStore& gcode, const PreviewInput& input)
{
    Cancel();
    const std::uint64_t id = started_;
    worker_ = std::jthread([this, &gcode, input, id](std::stop_token stop) {
        auto preview = std::make_shared<const JobPreview>(PreviewJob(gcode, input, stop));
        if (stop.stop_requested())
            return;
        // Dropped by Qt when this object is gone, and here when a later
        // start or a cancel came first.
        QMetaObject::invokeMethod(
            this,
            [this, preview, id] {
                if (id == started_)
                    done_(preview);
            },
            Qt::QueuedConnection);
    });
}

void JobPreviewer::Cancel()
{
    ++started_;
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}
