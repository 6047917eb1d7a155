/*
 * Fills a new session context with its starting values, builds file paths from BasePath and keeps
 * the one global context in a function-local slot. The slot starts empty, so createGlobalParam
 * must run before gParam is used; hasGlobalParam tests for this without raising.
 */
#include "foundation/clsGlobalParam.h"

#include <memory>

namespace pd {

clsGlobalParam::clsGlobalParam() {
    ReportYear = 2002;
    // The last two digits of 2003 are appended, giving "FY 2002-03".
    FiscalYearText = QStringLiteral("FY ") + QString::number(2002) + QStringLiteral("-") +
                     QString::number(2003).right(2);
    ReconciliationMode = 0;
    ForecastingMode = 0;
}

void clsGlobalParam::CopyTo(clsGlobalParam& target) const {
    // Every field is a value (numbers, texts, dates), so plain assignment copies
    // them all and leaves the two contexts independent.
    if (&target == this) return;
    target = *this;
}

QString clsGlobalParam::RegMDBFile() const {
    return BasePath + QStringLiteral("/Data/OVMLEA.db");
}

QString clsGlobalParam::ReconMDBFile() const {
    return BasePath + QStringLiteral("/Data/OVMLEA_Recon.db");
}

QString clsGlobalParam::MDBFile() const {
    // The mode is read at each call, so a path obtained earlier does not follow a later change of
    // ReconciliationMode.
    return ReconciliationMode != 0 ? ReconMDBFile() : RegMDBFile();
}

QString clsGlobalParam::ExportPath() const {
    return BasePath + QStringLiteral("/Export/");
}

namespace {
std::unique_ptr<clsGlobalParam>& globalSlot() {
    static std::unique_ptr<clsGlobalParam> slot;
    return slot;
}
}  // namespace

clsGlobalParam& gParam() {
    auto& slot = globalSlot();
    if (!slot) throw VbError(err::ObjectRequired, QStringLiteral("Object required"));
    return *slot;
}

bool hasGlobalParam() {
    return static_cast<bool>(globalSlot());
}

void createGlobalParam() {
    // The previous context, if there is one, is destroyed here, so references taken earlier from
    // gParam() must not be used afterwards.
    globalSlot() = std::make_unique<clsGlobalParam>();
}

void destroyGlobalParam() {
    globalSlot().reset();
}

}  // namespace pd
