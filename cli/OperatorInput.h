// The operator's answer at a program stop: a line on standard input (the
// Enter key at a terminal).
#pragma once

#include <chrono>
#include <cstddef>

class OperatorInput {
public:
    enum class Answer {
        None,  // nothing yet
        Line,  // a whole line came
        Ended, // the input has ended (or cannot be read)
    };

    explicit OperatorInput(int fd) : fd_(fd) {}

    // At a terminal, drops what was typed before the question: an Enter
    // pressed earlier must not pass a tool change unseen. Lines piped in
    // are answers given ahead and stay.
    void DiscardTypedAhead();
    // Waits up to timeout for one whole line.
    Answer Wait(std::chrono::milliseconds timeout);

private:
    int fd_;
    // Whole lines read but not yet taken; their text does not matter.
    std::size_t linesPending_ = 0;
    bool ended_ = false;
};
