// A pseudo-terminal pair in raw mode: the device serves the master, clients open the slave path.
#pragma once

#include <string>

class PtyPair {
public:
    PtyPair() = default;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    ~PtyPair();

    // Empty on success, else the reason.
    std::string Open();
    // Closing both ends hangs up every client of the slave.
    void Close();
    // Bytes written by the master that no client has read yet.
    int UnreadByClient() const;

    int Master() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

private:
    int master_ = -1;
    // Held open so the master never reads end-of-file while no client is connected.
    int slave_ = -1;
    std::string slavePath_;
};
