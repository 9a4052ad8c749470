// Builds a loaded job's preview on a worker thread, so that the window is
// served while a long file translates, and hands the result to the GUI
// thread. The worker reads the G-code lines in place: starting again,
// cancelling and destruction stop and join it first, so a caller may change
// the lines right after any of them.
#pragma once

#include "JobPreview.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class JobPreviewer : public QObject {
public:
    using Done = std::function<void(std::shared_ptr<const JobPreview>)>;

    // done runs on this object's thread, only for the preview last started.
    JobPreviewer(QObject* parent, Done done);
    ~JobPreviewer() override;

    void Start(const LineStore& gcode, const PreviewInput& input);
    void Cancel();

private:
    Done done_;
    std::jthread worker_;
    std::uint64_t started_ = 0;
};
