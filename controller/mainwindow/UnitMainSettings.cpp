// The settings tab: loading and saving vx7settings.ini, Submit, the unit
// conversions of the shown numbers and the jog distance list.
#include "UnitMain.h"

#include "ConversionError.h"
#include "LocaleNumbers.h"
#include "MachineSettings.h"
#include "MachineSettingsFile.h"
#include "SettingsFile.h"
#include "Rounding.h"
#include "uVX7Converter.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

QString Unsigned(std::uint32_t value)
{
    return QString::number(value);
}

// Entries below zero are refused as the default rather than kept as their
// bit pattern; entries above the field's range take its maximum.
std::uint8_t PercentFromText(const QString& text)
{
    const auto value = TryParseInteger(text);
    if (!value || *value < 0)
        return 50;
    return static_cast<std::uint8_t>(std::min<std::int64_t>(*value, 100));
}

std::uint32_t RampTimeFromText(const QString& text)
{
    const auto value = TryParseInteger(text);
    if (!value || *value < 0)
        return 500;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(*value, std::numeric_limits<std::uint32_t>::max()));
}

// A typed speed; a negative one counts as 0, which the limits then lift,
// instead of wrapping to a huge unsigned number.
double SpeedFromEdit(const QLineEdit* edit)
{
    return std::max(0.0, ParseFloat(edit->text()));
}

std::uint32_t StepsFromEdit(const QLineEdit* edit)
{
    return RoundToUInt32Bits(SpeedFromEdit(edit));
}

} // namespace

void Tfmmain::ShowSpeedsInSteps()
{
    const TGCodeParam& p = Converter->Param;
    ed_vmax_ul->setText(Unsigned(p.VmaxUL()));
    ed_vmin_ul->setText(Unsigned(p.VminUL()));
    ed_vmax_ll->setText(Unsigned(p.VmaxLL()));
    ed_vmin_ll->setText(Unsigned(p.VminLL()));
    ed_vmax->setText(Unsigned(p.Vmax()));
    ed_vmin->setText(Unsigned(p.Vmin()));
    ed_accel->setText(Unsigned(p.Accel()));
    ed_decel->setText(Unsigned(p.Decel()));
}

void Tfmmain::ShowSpeedsInUnits()
{
    const TGCodeParam& p = Converter->Param;
    const int decimals = cb_unit->currentIndex() == 1 ? 2 : 4;
    ed_vmax_ul->setText(FormatFixed(p.VmaxULUnits(), decimals));
    ed_vmin_ul->setText(FormatFixed(p.VminULUnits(), decimals));
    ed_vmax_ll->setText(FormatFixed(p.VmaxLLUnits(), decimals));
    ed_vmin_ll->setText(FormatFixed(p.VminLLUnits(), decimals));
    ed_vmax->setText(FormatFixed(p.VmaxUnits(), decimals));
    ed_vmin->setText(FormatFixed(p.VminUnits(), decimals));
    ed_accel->setText(FormatFixed(p.AccelUnits(), decimals));
    ed_decel->setText(FormatFixed(p.DecelUnits(), decimals));
}

void Tfmmain::GuardConversion(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const ConversionError& error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
}

void Tfmmain::btn_submit1Click()
{
    GuardConversion([this] { Submit(); });
}

void Tfmmain::Submit()
{
    TGCodeParam& p = Converter->Param;
    p.SetLengthUnit(cb_unit->currentIndex() == 0);
    p.SetUnitsPerStep(ParseFloat(ed_unitperstep->text()));
    FillStepList(p.LengthUnit() != 0, p.UnitsPerStep());
    p.SetVminPercentOfVmax(PercentFromText(ed_vminpervmax->text()));
    ed_vminpervmax->setText(Unsigned(p.VminPercentOfVmax()));
    p.SetAccelDecelTime(RampTimeFromText(ed_acceltime->text()));
    ed_acceltime->setText(Unsigned(p.AccelDecelTime()));

    // With no velocity unit selected the eight speed edits are left alone.
    const int velocityUnit = cb_vunit->currentIndex();
    if (velocityUnit == 0 || velocityUnit == 1) {
        const bool inUnits = velocityUnit == 1;
        // Steps are rounded here; units go unrounded through the units properties.
        const auto write = [&](const QLineEdit* edit, void (TGCodeParam::*inSteps)(std::uint32_t),
                               void (TGCodeParam::*perMinute)(double)) {
            if (inUnits)
                (p.*perMinute)(SpeedFromEdit(edit));
            else
                (p.*inSteps)(StepsFromEdit(edit));
        };
        write(ed_vmax_ul, &TGCodeParam::SetVmaxUL, &TGCodeParam::SetVmaxULUnits);
        write(ed_vmin_ul, &TGCodeParam::SetVminUL, &TGCodeParam::SetVminULUnits);
        write(ed_vmax_ll, &TGCodeParam::SetVmaxLL, &TGCodeParam::SetVmaxLLUnits);
        write(ed_vmin_ll, &TGCodeParam::SetVminLL, &TGCodeParam::SetVminLLUnits);
        write(ed_vmax, &TGCodeParam::SetVmax, &TGCodeParam::SetVmaxUnits);
        if (p.VminPercentOfVmax() == 0)
            write(ed_vmin, &TGCodeParam::SetVmin, &TGCodeParam::SetVminUnits);
        if (p.AccelDecelTime() == 0) {
            write(ed_accel, &TGCodeParam::SetAccel, &TGCodeParam::SetAccelUnits);
            write(ed_decel, &TGCodeParam::SetDecel, &TGCodeParam::SetDecelUnits);
        }
        if (inUnits)
            ShowSpeedsInUnits();
        else
            ShowSpeedsInSteps();
    }
    DeviceVmax = p.Vmax();
    DeviceVmin = p.Vmin();
    DeviceAccel = p.Accel();
    DeviceDecel = p.Decel();
    SubmitMotion(p);
    SaveSettings();
    TakeSettingsUnit(p.LengthUnit() != 0, p.UnitsPerStep());
    // The offsets stay where they are; their numbers follow the unit.
    ShowCoordinates();
}

// A negative rapid rate counts as 0 (rapid moves at the feed); a tolerance
// that is not above 0 takes the default, one above the most the largest.
void Tfmmain::SubmitMotion(TGCodeParam& p)
{
    MachineSettings motion;
    motion.RapidRate = std::max(0.0, ParseFloat(ed_rapidrate->text()));
    const double tolerance = ParseFloat(ed_arctolerance->text());
    motion.ArcTolerance = tolerance > 0 ? std::min(tolerance, MachineSettings::MaxArcTolerance)
                                        : TGCodeParam::DefaultArcToleranceMm;
    motion.ApplyMotionTo(p);
    ShowMotion(motion.RapidRate, motion.ArcTolerance);
}

void Tfmmain::ShowMotion(double rapidRate, double arcTolerance)
{
    rapidRate_ = rapidRate;
    arcTolerance_ = arcTolerance;
    ed_rapidrate->setText(FormatFixed(rapidRate, cb_unit->currentIndex() == 0 ? 4 : 2));
    ed_arctolerance->setText(FormatFixed(arcTolerance, 4));
}

void Tfmmain::cb_unitChange()
{
    GuardConversion([this] { ConvertLengthUnit(); });
}

void Tfmmain::cb_vunitChange()
{
    GuardConversion([this] { ConvertVelocityUnit(); });
}

void Tfmmain::ConvertLengthUnit()
{
    const int unit = cb_unit->currentIndex();
    if (unit == unitTag_)
        return;
    unitTag_ = unit;
    const int velocityUnit = cb_vunit->currentIndex();
    if (velocityUnit == 1) {
        // Through steps with the old units per step, back in the new unit.
        cb_vunit->setCurrentIndex(0);
        ConvertVelocityUnit();
    }
    const double u = ParseFloat(ed_unitperstep->text());
    const double rapid = ParseFloat(ed_rapidrate->text());
    if (unit == 0) {
        ed_unitperstep->setText(FormatFixed(TGCodeParam::MmToInch(u), 10));
        ed_rapidrate->setText(FormatFixed(TGCodeParam::MmToInch(rapid), 4));
    } else if (unit == 1) {
        ed_unitperstep->setText(FormatFixed(TGCodeParam::InchToMm(u), 6));
        ed_rapidrate->setText(FormatFixed(TGCodeParam::InchToMm(rapid), 2));
    }
    if (velocityUnit == 1) {
        cb_vunit->setCurrentIndex(1);
        ConvertVelocityUnit();
    }
}

void Tfmmain::ConvertVelocityUnit()
{
    const int velocityUnit = cb_vunit->currentIndex();
    if (velocityUnit == velUnitTag_)
        return;
    velUnitTag_ = velocityUnit;
    const double u = ParseFloat(ed_unitperstep->text());
    QLineEdit* const speeds[] = {ed_vmax_ul, ed_vmin_ul, ed_vmax_ll, ed_vmin_ll, ed_vmax, ed_vmin};
    QLineEdit* const accelerations[] = {ed_accel, ed_decel};
    if (velocityUnit == 0) {
        for (QLineEdit* edit : speeds)
            edit->setText(Unsigned(TGCodeParam::VelUnitsToStepsWith(ParseFloat(edit->text()), u)));
        for (QLineEdit* edit : accelerations)
            edit->setText(Unsigned(TGCodeParam::AccUnitsToStepsWith(ParseFloat(edit->text()), u)));
    } else if (velocityUnit == 1) {
        const int decimals = cb_unit->currentIndex() == 1 ? 2 : 4;
        for (QLineEdit* edit : speeds) {
            const std::uint32_t steps = RoundToUInt32Bits(ParseFloat(edit->text()));
            edit->setText(FormatFixed(TGCodeParam::VelStepsToUnitsWith(steps, u), decimals));
        }
        for (QLineEdit* edit : accelerations) {
            const std::uint32_t steps = RoundToUInt32Bits(ParseFloat(edit->text()));
            edit->setText(FormatFixed(TGCodeParam::AccStepsToUnitsWith(steps, u), decimals));
        }
    }
}

void Tfmmain::FillStepList(bool inch, double unitsPerStep)
{
    cb_step->clear();
    cb_step->clearEditText();
    for (int steps : {1, 5, 10, 50, 100, 500, 1000})
        cb_step->addItem(FormatFixed(unitsPerStep * steps, inch ? 10 : 6));
    cb_step->setCurrentIndex(0);
}

void Tfmmain::LoadSettings()
{
    // vx7cli reads the file the same way. An unreadable file gives the
    // defaults here; Submit then refuses to overwrite it.
    MachineSettings settings;
    std::string ignored;
    LoadStartUpSettings(settingsPath_, settings, ignored);

    const int unit = settings.LengthUnit != 0 ? 0 : 1;
    cb_unit->setCurrentIndex(unit);
    unitTag_ = unit;
    cb_vunit->setCurrentIndex(0);
    velUnitTag_ = 0;
    settings.ApplyTo(Converter->Param);
    DeviceVmax = settings.Device.Vmax;
    DeviceVmin = settings.Device.Vmin;
    DeviceAccel = settings.Device.Accel;
    DeviceDecel = settings.Device.Decel;

    const TGCodeParam& p = Converter->Param;
    ed_vminpervmax->setText(Unsigned(p.VminPercentOfVmax()));
    ed_acceltime->setText(Unsigned(p.AccelDecelTime()));
    ShowSpeedsInSteps();
    ed_unitperstep->setText(FormatFixed(p.UnitsPerStep(), p.LengthUnit() != 0 ? 10 : 6));
    ShowMotion(std::max(0.0, settings.RapidRate), p.ArcToleranceMm());

    cb_vunit->setCurrentIndex(settings.VelUnit & 0xFF);
    GuardConversion([this] { ConvertVelocityUnit(); });
    ShowCoordinates();
    machineSetup_ = settings.Setup;
    settingsUnitsPerStep_ = p.UnitsPerStep();
    settingsInch_ = p.LengthUnit() != 0;
    ShowMachineSetup();
    ReportSettingsProblems(settings.Problems);
}

// The machine's setup stays where it is on the machine: a new unit gives
// its lengths and speeds new numbers, saved with it.
void Tfmmain::TakeSettingsUnit(bool inch, double unitsPerStep)
{
    const bool changed = inch != settingsInch_;
    settingsInch_ = inch;
    settingsUnitsPerStep_ = unitsPerStep;
    if (!changed)
        return;
    machineSetup_.ConvertLengths(inch ? TGCodeParam::MmToInch(1.0) : TGCodeParam::InchToMm(1.0));
    ApplyJobSetup(machineSetup_, unitsPerStep, Converter->Param);
    SaveMachineSetup();
    ShowMachineSetup();
}

bool Tfmmain::SaveSettings()
{
    SettingsFile file(settingsPath_);
    // A file that exists but cannot be read is not overwritten: its other
    // sections would be lost.
    bool saved = file.Load();
    if (saved) {
        // Only the machine keys' lines change; the file is replaced in one
        // step, so a failed write leaves it as it was.
        const DeviceSpeeds device{DeviceVmax, DeviceVmin, DeviceAccel, DeviceDecel};
        saved = MachineSettings::Capture(Converter->Param, cb_vunit->currentIndex(), device, rapidRate_,
                                         arcTolerance_)
                    .Write(file, DecimalSeparator().toLatin1()) &&
                file.Save();
    }
    if (!saved)
        ShowMessage(QStringLiteral("Unable to write to %1").arg(QString::fromLocal8Bit(settingsPath_.c_str())));
    return saved;
}
