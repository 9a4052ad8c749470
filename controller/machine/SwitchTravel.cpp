// The watched move: speed lines and one numbered move into a FIFO reset
// beforehand, then status reads until the input changes or the move's
// number is done, then a stop and an empty FIFO.
#include "SwitchTravel.h"

#include "DeviceLineText.h"
#include "uGCodeParameter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char AxisLetters[] = {'X', 'Y', 'Z'};
// Beyond the distance at speed: the ramps, the line and a slow poll.
constexpr double SpareSeconds = 10;
// How long a stopping machine may take to stand.
constexpr auto StopDeadline = std::chrono::seconds(30);
bool InputMet(const SwitchWatch& watch, const DeviceActs& acts)
{
    const unsigned bit = 1u << watch.Bit;
    // A latched flag catches a switch that closed between two reads.
    return watch.UntilClosed ? ((acts.Switches | acts.FlagBits) & bit) != 0 : (acts.Switches & bit) == 0;
}

TravelOutcome Failure(std::string reason)
{
    TravelOutcome outcome;
    outcome.End = TravelEnd::Failed;
    outcome.Reason = std::move(reason);
    return outcome;
}

std::string Reading(ResultCode result)
{
    return "the status read failed: " + ResultCodeText(result);
}

// A soft stop, the machine standing, its FIFO emptied (a soft stop keeps
// the rest of the move held). Empty when that went well.
std::string Halt(MachineLink& link, DeviceActs& acts)
{
    link.SoftStop();
    const auto deadline = Clock::now() + StopDeadline;
    for (;;) {
        if (const ResultCode result = link.ReadStatus(acts); result != RESULT_SUCCESS)
            return Reading(result);
        if (acts.RunState == 0)
            break;
        if (Clock::now() > deadline)
            return "the machine did not stop";
    }
    const ResultCode reset = link.ResetFifo();
    return reset == RESULT_SUCCESS ? std::string() : "the FIFO reset failed: " + ResultCodeText(reset);
}

std::string MoveLine(const AxisMove& move, std::int32_t number)
{
    return MoveLineText(move.Relative, number, {{AxisLetters[move.Axis], move.Steps}});
}

ResultCode SendSpeeds(MachineLink& link, std::uint32_t vmax, const DeviceSpeeds& speeds)
{
    for (const std::string& line : SpeedLines(speeds.WithTopSpeed(vmax)))
        if (const ResultCode result = link.SendLine(line); result != RESULT_SUCCESS)
            return result;
    return RESULT_SUCCESS;
}

TravelOutcome Travel(MachineLink& link, const AxisMove& move, const std::optional<SwitchWatch>& watch,
                     const DeviceSpeeds& speeds)
{
    DeviceActs acts;
    if (const ResultCode result = link.ReadStatus(acts); result != RESULT_SUCCESS)
        return Failure(Reading(result));
    TravelOutcome outcome;
    outcome.At = outcome.Final = AxisCounter(acts, move.Axis);
    if (watch && InputMet(*watch, acts)) {
        outcome.End = TravelEnd::Met;
        return outcome;
    }
    if (acts.RunState != 0)
        return Failure("the machine is moving: wait until it stands");
    const std::uint32_t speed = std::clamp<std::uint32_t>(move.Speed, 1, TGCodeParam::VelocityCeiling);
    const std::int32_t number = move.Number;
    ResultCode sent = link.ResetFifo();
    if (sent == RESULT_SUCCESS)
        sent = SendSpeeds(link, speed, speeds);
    if (sent == RESULT_SUCCESS)
        sent = link.SendLine(MoveLine(move, number));
    if (sent != RESULT_SUCCESS) {
        Halt(link, acts);
        return Failure("the move was not taken: " + ResultCodeText(sent));
    }
    const double distance = move.Relative ? std::abs(static_cast<double>(move.Steps))
                                          : std::abs(static_cast<double>(move.Steps) - outcome.At);
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(1.5 * distance / speed + SpareSeconds));
    bool met = false;
    for (;;) {
        if (link.StopRequested()) {
            const std::string halted = Halt(link, acts);
            return halted.empty() ? TravelOutcome{TravelEnd::Stopped, outcome.At, AxisCounter(acts, move.Axis), {}}
                                  : Failure(halted);
        }
        if (const ResultCode result = link.ReadStatus(acts); result != RESULT_SUCCESS) {
            Halt(link, acts);
            return Failure(Reading(result));
        }
        if (watch && !met && InputMet(*watch, acts)) {
            met = true;
            outcome.At = AxisCounter(acts, move.Axis);
            if (acts.RunState != 0)
                link.SoftStop();
        }
        // A device that stopped by itself at the switch raised the error
        // bit for it; any other error is the machine's own.
        if (acts.ErrorBit != 0 && !met) {
            Halt(link, acts);
            return Failure("the device raised its error bit");
        }
        if (acts.RunState == 0 && (met || acts.CurrentLine == number))
            break;
        if (Clock::now() > deadline) {
            Halt(link, acts);
            return Failure("the move did not end in time");
        }
    }
    if (const std::string halted = Halt(link, acts); !halted.empty())
        return Failure(halted);
    outcome.End = !watch || met ? TravelEnd::Met : TravelEnd::NotMet;
    outcome.Final = AxisCounter(acts, move.Axis);
    return outcome;
}

} // namespace

std::int32_t AxisCounter(const DeviceActs& acts, int axis)
{
    return axis == 0 ? acts.PosX : axis == 1 ? acts.PosY : acts.PosZ;
}

TravelOutcome TravelToSwitch(MachineLink& link, const AxisMove& move, const SwitchWatch& watch,
                             const DeviceSpeeds& speeds)
{
    return Travel(link, move, watch, speeds);
}

TravelOutcome TravelTo(MachineLink& link, const AxisMove& move, const DeviceSpeeds& speeds)
{
    return Travel(link, move, std::nullopt, speeds);
}

ResultCode RestoreSpeeds(MachineLink& link, const DeviceSpeeds& speeds)
{
    return SendSpeeds(link, speeds.Vmax, speeds);
}
