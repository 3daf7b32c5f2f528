/*
 * Defines a parameter set whose input is a position in percent, held in units of 1e-4 % (the
 * formatting divides by 10000 and adds the percent unit), built on the output-stage set. It keeps
 * a linearizer of X/Y points and an output table, and hands every other code to its base classes.
 * The constructor fixes the model code, two input type ranges, the row table and a default
 * three-point linearizer, then counts the progress total. GetParamCount and GetParamId expose the
 * point rows in the table group after its two table rows. X positions are cut to whole percents
 * whether they come through SetValue or through the table dialog.
 */
#include "model/potentiometer/par_type_pm.h"

#include <vector>

#include "model/set/custom_table_title.h"
#include "model/set/output_stage.h"
#include "model/potentiometer/pot_conversion.h"
#include "model/hooks/table_dialog_service.h"
#include "platform/c_number.h"
#include "platform/resource_module.h"
#include "res/string_ids.h"

namespace {

// Rows per group, ended by the zero row; the linearizer group lists only its header and point
// count, and GetParamId appends the point rows after them, while the identity rows are listed
// again under device info.
constexpr ParDef kDefTable[] = {
    {kGroupBasic, CParTypeV::kHeaderInput, 1019, kParHeader},
    {kGroupBasic, CParTypeV::kInput0, 1200, kParTextFileOnly},
    {kGroupBasic, CParTypeV::kInput100, 1201, kParTextFileOnly},
    {kGroupBasic, CParTypePM::kBurnout, 1600, kParChoice},
    {kGroupBasic, CParTypeV::kLinearization, 1300, kParChoice},
    {kGroupBasic, CParTypeV::kDamping, 1100, kParText},
    {kGroupBasic, CParTypeV::kHeaderOutput, 1020, kParHeader},
    {kGroupBasic, CParTypeV::kOutputType, 1500, kParReadOnly},
    {kGroupBasic, CParTypeV::kOutput0, 1400, kParReadOnly},
    {kGroupBasic, CParTypeV::kOutput100, 1401, kParReadOnly},
    {kGroupBasic, CParTypePM::kOutputHigh, 1602, kParText},
    {kGroupBasic, CParTypePM::kOutputLow, 1603, kParText},
    {kGroupBasic, CParTypePM::kBurnoutValue, 1601, kParText},
    {kGroupFineAdjust, CParTypeV::kHeaderFineAdjust, 1021, kParHeader},
    {kGroupFineAdjust, CParTypeV::kOutputFineZero, 1501, kParText},
    {kGroupFineAdjust, CParTypeV::kOutputFineSpan, 1502, kParText},
    {kGroupTable, CParTypeV::kHeaderLinearizer, 1022, kParHeader},
    {kGroupTable, CParTypeV::kPointCount, 1301, kParText},
    {kGroupIdentity, CParTypeV::kTag, 10000, kParText},
    {kGroupIdentity, CParTypeV::kModel, 10001, kParText},
    {kGroupIdentity, CParTypeV::kSerial, 10002, kParText},
    {kGroupIdentity, CParTypeV::kHardware, 10015, kParText},
    {kGroupIdentity, CParTypeV::kFirmware, 10016, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kInputLive, 10004, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kOutputLive, 10006, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kStatusText, 10010, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kTag, 10000, kParText},
    {kGroupDeviceInfo, CParTypeV::kModel, 10001, kParText},
    {kGroupDeviceInfo, CParTypeV::kSerial, 10002, kParText},
    {kGroupDeviceInfo, CParTypeV::kHardware, 10015, kParText},
    {kGroupDeviceInfo, CParTypeV::kFirmware, 10016, kParReadOnly},
    {0, 0, 0, 0},
};

// Rows of the linearizer group that stand in the table; the point rows follow them.
constexpr int32_t kLinearizerTableRows = 2;
// Rows of the output table added to the step total.
constexpr int32_t kOutputTableSteps = 333;

}  // namespace

CParTypePM::CParTypePM() : CParOutputStage(0xF3, 4) {
    SetModelCode("K9PM");
    m_model = "K9PM";
    ClearInputTypeRanges();
    // The type tables are cleared first, so these two are the only input types: type 0 allows -12
    // % to 110 % with defaults 0 % to 100 %, type 1 allows -6 % to 60 % with defaults 0 % to 50 %,
    // each with a minimal span of 4 units.
    SetInputTypeRange(0, {-120000, 1100000, 4, 0, 1000000});
    SetInputTypeRange(1, {-60000, 600000, 4, 0, 500000});
    SetDefTable(kDefTable);
    // Points are zeroed first so rows past the three defaults read 0; the defaults run from the
    // lowest position through 500000 (50 %) to the highest, with X equal to Y, a straight line.
    m_pointX = {};
    m_pointY = {};
    m_pointX[0] = m_pointY[0] = kPositionLow;
    m_pointX[1] = m_pointY[1] = 500000;
    m_pointX[2] = m_pointY[2] = kPositionHigh;
    // The step total counts every group but the linearizer, whose points travel as the output table.
    int64_t total = kOutputTableSteps;
    // The condition lets the walk pass the table group whatever its count and stops at the first
    // later group with no rows; the table rows are not added, and rows listed in both the identity
    // and the device-info group count once in each.
    for (int32_t group = 0; group == kGroupTable || GetParamCount(group) > 0; ++group)
        if (group != kGroupTable) total += GetParamCount(group);
    // The int64 sum is clamped into int32 before it is kept and set.
    m_keptProgressTotal = SaturateInt32(total);
    SetProgressTotal(m_keptProgressTotal);
}

std::unique_ptr<CParBase> CParTypePM::CreateInstance() const { return std::make_unique<CParTypePM>(); }

// A source of another type copies only the CParTypeV part; the output table and stage fields come
// along only from a CParTypePM, and copying onto itself does nothing.
void CParTypePM::CopyFrom(const CParBase& src) {
    if (&src == this) return;
    CParTypeV::CopyFrom(src);
    const auto* other = dynamic_cast<const CParTypePM*>(&src);
    if (!other) return;
    m_outputTable = other->m_outputTable;
    CopyStage(*other);
}

int32_t CParTypePM::GetParamCount(int32_t group) const {
    // kTableRows counts the two table rows plus the point rows; other groups count their rows in
    // the definition table.
    if (group == kGroupTable) return kTableRows;
    return GetTableGroupCount(group);
}

int32_t CParTypePM::GetParamId(int32_t group, int32_t index) const {
    if (group != kGroupTable) return CParTypeV::GetParamId(group, index);
    // Index 2 gives kPointFirst, index 3 kPointFirst + 1, and so on below kTableRows; indices 0
    // and 1, and any out of range, fall back to the definition table.
    if (index >= kLinearizerTableRows && index < kTableRows)
        return index + kPointFirst - kLinearizerTableRows;
    return GetTableParamId(group, index);
}

int32_t CParTypePM::GetValue(int32_t code) const {
    // Output-table codes index m_outputTable by their distance from kOutputTableFirst; everything
    // else, points included, goes to the output stage.
    if (IsOutputTableCode(code)) return m_outputTable[static_cast<size_t>(code - kOutputTableFirst)];
    return CParOutputStage::GetValue(code);
}

void CParTypePM::SetValue(int32_t code, int32_t value, bool check) {
    if (IsPointCode(code)) {
        // Points are tested only when check is set, against the position limits rather than the -2
        // % to 102 % of CParTypeV.
        if (check) CheckRange(code, value, kPositionLow, kPositionHigh);
        // Integer division truncates toward zero, so an X of 123456 becomes 120000 (12 %) and
        // -15000 becomes -10000; Y keeps all its digits.
        const auto i = static_cast<size_t>(PointIndex(code));
        // Positions are kept to whole percents.
        if (IsPointX(code))
            m_pointX[i] = value / 10000 * 10000;
        else
            m_pointY[i] = value;
        return;
    }
    switch (code) {
        case kInput0:
            // The input ends are tested against the position limits with a span of one unit, not
            // against the input type table: with the 100 % input at 500000 the 0 % input may run
            // from kPositionLow to 499999, and if the 100 % input lies too low for that, the upper
            // limit becomes kPositionHigh - 1.
            if (check) CheckLowEnd(code, value, kPositionLow, kPositionHigh, 1, m_input100);
            m_input0 = value;
            return;
        case kInput100:
            if (check) CheckHighEnd(code, value, kPositionLow, kPositionHigh, 1, m_input0);
            m_input100 = value;
            return;
        default: CParOutputStage::SetValue(code, value, check); return;
    }
}

std::string CParTypePM::FormatValue(int32_t code, int32_t value, bool withUnit) const {
    if (IsPointCode(code)) {
        // X shows as whole percents and Y with four decimals: 120000 gives "12", 123456 gives
        // "12.3456".
        std::string text = IsPointX(code) ? FormatC("%d", value / 10000) : FormatC("%.4lf", value / 10000.0);
        return withUnit ? WithUnit(text, LoadString(kStrUnitPercent)) : text;
    }
    return CParOutputStage::FormatValue(code, value, withUnit);
}

std::string CParTypePM::GetValueString(int32_t code) const {
    // Output-table codes go to FormatRawValue, which formats them itself, and points go to
    // FormatValue, so neither path comes back here.
    if (IsOutputTableCode(code)) return FormatRawValue(code, GetValue(code));
    if (IsPointCode(code)) return FormatValue(code, GetValue(code), false);
    switch (code) {
        case kInputLive:
            // While the status is nonzero the live row shows the status text in place of the
            // readings.
            if (GetStatus() != 0) return GetValueString(kStatusText);
            // The input value in the input unit, percent, then the input percent, each with four
            // decimals.
            return FormatC("%.4lf%s, %.4lf%%", m_inputValue / 10000.0, GetInputUnit().c_str(),
                           m_inputPercent / 10000.0);
        case kPresentPosition: return FormatC("%.4lf", m_inputValue / 10000.0);
        default: return CParOutputStage::GetValueString(code);
    }
}

std::string CParTypePM::FormatRawValue(int32_t code, int32_t value) const {
    // The given value is formatted, not the stored one: 123456 gives "12.3456".
    if (IsOutputTableCode(code)) return FormatC("%.4lf", value / 10000.0);
    // Point texts always show the stored point.
    if (IsPointCode(code)) return GetValueString(code);
    return CParOutputStage::FormatRawValue(code, value);
}

// The sensor unit is the input unit, percent.
std::string CParTypePM::GetSensorUnit() const { return GetInputUnit(); }

std::string CParTypePM::GetInputUnit() const { return LoadString(kStrUnitPercent); }

std::string CParTypePM::GetTableTitle(int32_t group, int32_t variant) const {
    return CustomTableTitle(group, variant);
}

// Only the table group responds: variant 1 opens the output table, variant 0 edits the linearizer,
// and other variants or a missing dialog service do nothing.
void CParTypePM::EditTable(int32_t group, int32_t variant) {
    if (group != kGroupTable) return;
    CTableDialogService* service = GetTableDialogService();
    if (!service) return;
    if (variant == 1) {
        service->ShowPotOutputTable(*this);
        return;
    }
    // A dialog X of 12.7 ends as 120000 (12 %), while Y keeps four decimals.
    if (variant != 0) return;
    // No range test, as the viewer delivers them: a point out of range is kept as the file gives it and
    // named by the download's check, as a typed one would be. Positions are cut to the whole percents
    // that a saved file and the device give back, so the table in memory is the one they hold.
    EditLinearizer([](double x) { return SnapTrunc(x * 10000.0) / 10000 * 10000; },
                   [](double y) { return SnapTrunc(y * 10000.0); });
}

// The second table action does nothing for this model.
void CParTypePM::EditTable2(int32_t, int32_t) {}

// Fixed fine-zero limits of plus and minus 1.5, which CParTypeV's fine-zero check scales by 10000
// to -15000 to 15000.
void CParTypePM::GetInputAdjustLimits(double& low, double& high) const {
    low = -1.5;
    high = 1.5;
}

int32_t CParTypePM::GetInputAdjustScale() const { return 1000; }

// Maps a position through the current linearizer; the view carries the point count and both point
// arrays.
int32_t CParTypePM::PositionToOutputRegister(int32_t position) const {
    return ::PositionToOutputRegister(position, CPotLinearizerView{m_pointCount, m_pointX, m_pointY});
}
