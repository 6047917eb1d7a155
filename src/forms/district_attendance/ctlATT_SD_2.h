#pragma once
// Page B of the district attendance form: ROC/P, classes for adults and the
// ADA totals, lines B-1 to B-6. Only High School boxes of B-1 to B-5 ever
// open (for districts that serve any of grades 9 to 12); line B-1 closes for
// ROC/P types 1 and 5, and lines B-2 to B-4 close when the district takes part
// in the county office's adult education (its open directory row of the year
// carries AdultEdCOEParticipation -1).
//
// Everything is read from the context handed to SetLEAType (the window's own
// copy). The directory is asked once for each district and year the page is
// shown for, not at every layout.

#include "entry_screen_services/EntryPage.h"

#include <optional>
#include <tuple>

namespace pd {

class ctlATT_SD_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlATT_SD_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    void SetLEAType(clsGlobalParam& ctx) override;

    // Whether the context's district takes part in the county office's adult
    // education. A failed look-up is reported and counts as taking part, so
    // the boxes stay closed rather than open by mistake.
    bool adultEdParticipation(const clsGlobalParam& ctx);

    // How often the directory was asked (for the window's tests).
    int directoryQueries() const { return m_queries; }

private:
    std::optional<std::tuple<int, int, int>> m_adultKey;   // year, county, district
    bool m_adultParticipates = false;
    bool m_lookupFailed = false;   // in the current SetLEAType: report once
    int m_queries = 0;
};

}  // namespace pd
