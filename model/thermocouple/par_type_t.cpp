/*
 * CParTypeT is the thermocouple set, built on CParCustomTable and CParTypeV. It describes its rows
 * in kDefTable and fixes per-type input limits from kTypeRows when constructed. RecomputeDerived
 * keeps the start voltage, voltage period and cold-junction voltage in step with the input type,
 * the custom table and the cold junction. Voltage codes address m_customValues, and codes this
 * class does not handle fall through to CParCustomTable. Every conversion builds a CTcConversion
 * afresh from the current custom-table fields.
 */
#include "model/thermocouple/par_type_t.h"

#include <algorithm>
#include <cmath>

#include "model/set/output_stage.h"
#include "model/hooks/table_dialog_service.h"
#include "model/set/temperature_unit.h"
#include "platform/admin_mode.h"
#include "platform/c_number.h"

namespace {

// Each row gives group, code, string id and kind, and the all-zero row ends the table. The
// identity codes stand in both the identity and device-info groups; hardware is editable in the
// first and read-only in the second.
constexpr ParDef kDefTable[] = {
    {kGroupBasic, CParTypeV::kHeaderInput, 1019, kParHeader},
    {kGroupBasic, CParTypeV::kInputType, 1000, kParChoiceFileOnly},
    {kGroupBasic, CParTypeV::kInput0, 1200, kParTextFileOnly},
    {kGroupBasic, CParTypeV::kInput100, 1201, kParTextFileOnly},
    {kGroupBasic, CParTypeT::kBurnout, 1600, kParChoice},
    {kGroupBasic, CParTypeT::kTerminalSelect, 1700, kParChoiceFileOnly},
    {kGroupBasic, CParTypeT::kColdJunction, 1701, kParTextFileOnly},
    {kGroupBasic, CParTypeT::kColdJunctionVolt, 1702, kParReadOnly},
    {kGroupBasic, CParTypeT::kDisplayUnit, 1605, kParChoice},
    {kGroupBasic, CParTypeV::kDamping, 1100, kParText},
    {kGroupBasic, CParTypeT::kVoltageRange, 1703, kParReadOnly},
    {kGroupBasic, CParTypeT::kStartVolt, 1704, kParReadOnly},
    {kGroupBasic, CParTypeT::kVoltPeriod, 1705, kParReadOnly},
    {kGroupBasic, CParTypeV::kHeaderOutput, 1020, kParHeader},
    {kGroupBasic, CParTypeV::kOutputType, 1500, kParReadOnly},
    {kGroupBasic, CParTypeV::kOutput0, 1400, kParReadOnly},
    {kGroupBasic, CParTypeV::kOutput100, 1401, kParReadOnly},
    {kGroupBasic, CParTypeT::kOutputHigh, 1602, kParText},
    {kGroupBasic, CParTypeT::kOutputLow, 1603, kParText},
    {kGroupBasic, CParTypeT::kBurnoutValue, 1601, kParText},
    {kGroupFineAdjust, CParTypeV::kHeaderFineAdjust, 1021, kParHeader},
    {kGroupFineAdjust, CParTypeV::kInputFineZero, 1101, kParText},
    {kGroupFineAdjust, CParTypeV::kInputFineSpan, 1102, kParText},
    {kGroupFineAdjust, CParTypeV::kOutputFineZero, 1501, kParText},
    {kGroupFineAdjust, CParTypeV::kOutputFineSpan, 1502, kParText},
    {kGroupTable, CParTypeV::kHeaderCustomTc, 1024, kParHeader},
    {kGroupTable, CParTypeT::kCustomStart, 1706, kParText},
    {kGroupTable, CParTypeT::kCustomStep, 1707, kParText},
    {kGroupTable, CParTypeT::kCustomPoints, 1708, kParText},
    {kGroupIdentity, CParTypeV::kTag, 10000, kParText},
    {kGroupIdentity, CParTypeV::kModel, 10001, kParText},
    {kGroupIdentity, CParTypeV::kSerial, 10002, kParText},
    {kGroupIdentity, CParTypeV::kHardware, 10015, kParText},
    {kGroupIdentity, CParTypeV::kFirmware, 10016, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kInputLive, 10004, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kOutputLive, 10006, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kStatusText, 10010, kParReadOnly},
    {kGroupDeviceInfo, CParTypeT::kCjmTemperature, 10030, kParReadOnly},
    {kGroupDeviceInfo, CParTypeT::kTcVoltage, 10031, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kTag, 10000, kParText},
    {kGroupDeviceInfo, CParTypeV::kModel, 10001, kParText},
    {kGroupDeviceInfo, CParTypeV::kSerial, 10002, kParText},
    {kGroupDeviceInfo, CParTypeV::kHardware, 10015, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kFirmware, 10016, kParReadOnly},
    {0, 0, 0, 0},
};

// Limits and defaults per input type, 1e-4 degC; the custom types have no default range (their range
// follows the custom table) and a minimum span of 0.
struct TypeRow {
    // low and high bound the input range; default0 and default100 are the range a standard type
    // gets when chosen offline.
    int32_t low;
    int32_t high;
    int32_t default0;
    int32_t default100;
    int32_t voltageRange;  // 0 "100mV", 1 "50mV"
};

// Indexed by input type. For K, -2300000 is -230.0 degC, and its default range runs from -180.0 to
// 1372.0 degC.
constexpr TypeRow kTypeRows[CParTypeT::kInputTypes] = {
    {-2300000, 14220000, -1800000, 13720000, 0},  // K
    {-1500000, 10500000, -1000000, 10000000, 0},  // E
    {-1500000, 12500000, -1000000, 12000000, 0},  // J
    {-2500000, 4500000, -2000000, 4000000, 1},    // T
    {-500000, 18700000, 4000000, 18200000, 1},    // B
    {-1000000, 18100000, -500000, 17600000, 1},   // R
    {-1000000, 18100000, -500000, 17600000, 1},   // S
    {-500000, 23500000, 0, 23000000, 1},          // C
    {-500000, 23500000, 0, 23000000, 1},          // D
    {-2300000, 13500000, -1800000, 13000000, 1},  // N
    {-2500000, 6500000, -2000000, 6000000, 1},    // U
    {-1500000, 9500000, -1000000, 9000000, 0},    // L
    {-3000000, 99990000, 0, 0, 0},                // custom, 100 mV
    {-3000000, 99990000, 0, 0, 1},                // custom, 50 mV
};

// Standard types with a minimum span of one count; U, L and the custom types have none.
constexpr int32_t kTypesWithSpan = 10;

// Any type outside the table gets range 0.
int32_t VoltageRangeOf(int32_t type) {
    return type >= 0 && type < CParTypeT::kInputTypes ? kTypeRows[type].voltageRange : 0;
}

// Rows of the custom TC group that stand in the table; the point rows follow them.
constexpr int32_t kTableFixedRows = 4;
// The output and cold-junction tables travel in every full transfer on top of the row count.
constexpr int32_t kTableSteps = CParTypeT::kOutputTablePoints + CParTypeT::kCjTablePoints;

}  // namespace

// Only typeId kTypeUniversalTc keeps its id; every other id becomes kTypeThermocouple.
CParTypeT::CParTypeT(int32_t typeId) : CParCustomTable(0xF0, 0) {
    const bool universal = typeId == kTypeUniversalTc;
    SetTypeId(universal ? kTypeUniversalTc : kTypeThermocouple);
    SetModelCode(universal ? "K9U0" : "K9TS");
    m_model = universal ? "K9U" : "K9TS";
    ClearInputTypeRanges();
    for (int32_t t = 0; t < kInputTypes; ++t) {
        const TypeRow& row = kTypeRows[t];
        // Types 10 and up get span 0 here, but their entries are erased just below, so the span
        // map ends up holding only types 0 to 9.
        SetInputTypeRange(t, {row.low, row.high, t < kTypesWithSpan ? 1 : 0, row.default0, row.default100});
    }
    // The custom types have no default range or span: the maps hold no entry for them.
    for (int32_t t = kTypesWithSpan; t < kInputTypes; ++t) m_inputMinSpan.erase(t);
    for (int32_t t = kTypeCustom100; t < kInputTypes; ++t) {
        m_inputDefault0.erase(t);
        m_inputDefault100.erase(t);
    }
    SetDefTable(kDefTable);
    SetValue(kInputType, 0, false);
    m_input0 = 0;
    m_input100 = 1000000;
    RecomputeDerived();
    // Runs after SetDefTable, so the row walk counts this set's rows.
    CountProgressTotal();
}

void CParTypeT::CountProgressTotal() {
    // Example: 40 walk rows plus kTableSteps gives the total, saturated so it never exceeds the
    // int32 range.
    KeepProgressTotal(SaturateInt32(int64_t{CountWalkRows()} + kTableSteps));
}

std::unique_ptr<CParBase> CParTypeT::CreateInstance() const {
    return std::make_unique<CParTypeT>(GetTypeId());
}

void CParTypeT::CopyFrom(const CParBase& src) {
    // Copying into itself does nothing. A source that is not a CParTypeT leaves only the CParTypeV
    // fields copied.
    if (&src == this) return;
    CParTypeV::CopyFrom(src);
    const auto* other = dynamic_cast<const CParTypeT*>(&src);
    if (!other) return;
    CopyStage(*other);
    CopyCustomTable(*other);
    m_displayUnit = other->m_displayUnit;
    m_outputTable = other->m_outputTable;
    m_cjTable = other->m_cjTable;
    m_startVolt = other->m_startVolt;
    m_voltPeriod = other->m_voltPeriod;
    m_terminalSelect = other->m_terminalSelect;
    m_coldJunction = other->m_coldJunction;
    m_coldJunctionVolt = other->m_coldJunctionVolt;
    m_voltageRange = other->m_voltageRange;
}

int32_t CParTypeT::GetParamCount(int32_t group) const {
    if (group == kGroupTable) return kTableRows;
    return CParTypeV::GetParamCount(group);
}

int32_t CParTypeT::GetParamId(int32_t group, int32_t index) const {
    // Group 2 is this model's own: the linearizer rows of the base have no place in it.
    if (group != kGroupTable) return CParTypeV::GetParamId(group, index);
    // Rows from kTableFixedRows on map one-to-one onto voltage codes: index 4 gives kVoltageFirst
    // and index 6 gives kVoltageFirst + 2. The first four rows, and any index outside the table,
    // come from kDefTable.
    if (index >= kTableFixedRows && index < kTableRows) return kVoltageFirst - kTableFixedRows + index;
    return GetTableParamId(group, index);
}

int32_t CParTypeT::GetValue(int32_t code) const {
    // Output-table codes index m_outputTable from kOutputTableFirst.
    if (IsOutputTableCode(code)) return m_outputTable[static_cast<size_t>(code - kOutputTableFirst)];
    switch (code) {
        case kTerminalSelect: return m_terminalSelect;
        case kColdJunction: return m_coldJunction;
        case kDisplayUnit: return m_displayUnit;
        case kVoltageRange: return m_voltageRange;
        case kStartVolt: return m_startVolt;
        case kVoltPeriod: return m_voltPeriod;
        case kColdJunctionVolt: return m_coldJunctionVolt;
        case kCjmTemperature: return m_cjmTemperature;
        default: return CParCustomTable::GetValue(code);
    }
}

void CParTypeT::SetValue(int32_t code, int32_t value, bool check) {
    if (IsVoltageCode(code)) {
        // Every voltage point is checked against ±300000000; the derived values follow only for a
        // custom input type.
        if (check) CheckRange(code, value, -300000000, 300000000);
        m_customValues[static_cast<size_t>(code - kVoltageFirst)] = value;
        if (!IsStandardType(m_inputType)) RecomputeDerived();
        return;
    }
    switch (code) {
        case kInputType: {
            // A restricted model's list decides what is offered; typed, any type of the tables is taken.
            if (check) CheckInputType(value);
            m_inputType = value;
            SetValue(kVoltageRange, VoltageRangeOf(value), false);
            // The fixed terminal temperature starts again at 0 degC, whatever unit it is shown in:
            // SetValue would read the 0 in the display unit (absolute zero in K).
            m_coldJunction = 0;
            RecomputeDerived();
            // Online, the range read from the device stays. Offline, a standard type takes its
            // default range, and a custom type runs from the custom start to the custom table's
            // end.
            if (IsOnline()) return;
            if (IsStandardType(value)) {
                const CTypeRange range = InputTypeRange(value);
                m_input0 = range.default0;
                m_input100 = range.default100;
            } else {
                m_input0 = m_customStart;
                m_input100 = CustomTableEnd();
            }
            return;
        }
        case kColdJunction: {
            // The value arrives in the display unit and is checked and stored in degC: -500000 to
            // 1000000 is -50.0 to 100.0 degC.
            const int32_t celsius = FromDisplayUnit(value);
            if (check) CheckRange(code, celsius, -500000, 1000000);
            m_coldJunction = celsius;
            RecomputeDerived();
            return;
        }
        case kCustomStart:
            if (check) CheckRange(code, value, -3000000, 10000000);
            m_customStart = value;
            if (!IsStandardType(m_inputType)) RecomputeDerived();
            return;
        case kCustomStep:
            if (check) CheckRange(code, value, 1, 50);
            m_customStep = value;
            if (!IsStandardType(m_inputType)) RecomputeDerived();
            return;
        case kCustomPoints:
            // The point count only bounds the table and triggers no recompute.
            if (check) CheckRange(code, value, 2, kTcCustomCapacity);
            m_customPoints = value;
            return;
        case kTerminalSelect:
            if (check) CheckChoice(code, value);
            m_terminalSelect = value;
            return;
        case kDisplayUnit:
            if (check) CheckChoice(code, value);
            m_displayUnit = value;
            return;
        case kVoltageRange:
            if (check) CheckChoice(code, value);
            m_voltageRange = value;
            return;
        case kVoltPeriod:
            if (check) CheckChoice(code, value);
            m_voltPeriod = value;
            return;
        // Derived values are stored without any check, since RecomputeDerived is their usual
        // source.
        case kStartVolt: m_startVolt = value; return;
        case kColdJunctionVolt: m_coldJunctionVolt = value; return;
        default: CParCustomTable::SetValue(code, value, check); return;
    }
}

void CParTypeT::RecomputeDerived() {
    // The cold-junction voltage depends on the input type, the cold junction and, through
    // Conversion, the custom table.
    SetValue(kStartVolt, ToInt32Trunc(GetTableStartVolt(m_inputType)), false);
    SetValue(kVoltPeriod, GetTableVoltPeriod(m_inputType), false);
    SetValue(kColdJunctionVolt, Conversion().ColdJunctionVoltage(m_inputType, m_coldJunction), false);
}

std::vector<int32_t> CParTypeT::GetLoadOrder() const {
    std::vector<int32_t> order = CParCustomTable::GetLoadOrder();
    // The derived codes move to the end of the load order while every other code keeps its order,
    // so their file values are applied after the inputs they derive from.
    std::stable_partition(order.begin(), order.end(), [](int32_t code) {
        return code != kStartVolt && code != kVoltPeriod && code != kColdJunctionVolt;
    });
    return order;
}

bool CParTypeT::IsRestrictedModelText(std::string_view model) {
    // A model text counts as restricted when its seventh character is '0', but never in the
    // administrator mode.
    return !IsAdminMode() && model.size() >= 7 && model[6] == '0';
}

void CParTypeT::EditTable(int32_t group, int32_t variant) {
    if (group != kGroupTable) return;
    if (variant == 1) {
        // Variant 1 opens the output table only when a dialog service exists; otherwise nothing
        // happens.
        if (CTableDialogService* service = GetTableDialogService()) service->ShowTcOutputTable(*this);
        return;
    }
    // The call is qualified, so an override of EditTable2 in a derived class is not used here.
    CParTypeT::EditTable2(group, variant);
    if (variant == 0 && !IsStandardType(m_inputType)) RecomputeDerived();
}

void CParTypeT::EditTable2(int32_t group, int32_t variant) {
    if (group != kGroupTable || variant != 0) return;
    EditCustomSensorTable(m_displayUnit);
}

void CParTypeT::GetInputAdjustLimits(double& low, double& high) const {
    low = -1.5;
    high = 1.5;
}

int32_t CParTypeT::GetInputAdjustScale() const { return 1000; }

int32_t CParTypeT::ToDisplayUnit(int32_t value) const { return TemperatureToDisplay(m_displayUnit, value); }

int32_t CParTypeT::FromDisplayUnit(int32_t value) const {
    return TemperatureFromDisplay(m_displayUnit, value);
}

CTcConversion CParTypeT::Conversion() const {
    // Built from the current custom start, step, point count and values on each call, so every
    // conversion sees the latest table.
    return CTcConversion({m_customStart, m_customStep, m_customPoints, m_customValues});
}

double CParTypeT::VoltageToTemperature(int32_t type, double microvolts) const {
    return Conversion().VoltageToTemperature(type, microvolts);
}

double CParTypeT::TemperatureToVoltage(int32_t type, double celsius) const {
    return Conversion().TemperatureToVoltage(type, celsius);
}

double CParTypeT::GetTableStartVolt(int32_t type) const { return Conversion().GetTableStartVolt(type); }

int32_t CParTypeT::GetTableVoltPeriod(int32_t type) const { return Conversion().GetTableVoltPeriod(type); }
