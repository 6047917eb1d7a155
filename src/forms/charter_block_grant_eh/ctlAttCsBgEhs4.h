#pragma once
// Page "NPS/LCI" of the charter block grant attendance form, elementary/high
// layout (form 43): section B, lines B-1 to B-10, the special education ADA of
// nonpublic, nonsectarian schools and licensed children's institutions
// included in section A, twenty entry boxes. The Elementary column is open for
// kindergarten to grade 8, the High School column for grades 9 - 12, each with
// the classroom-based line after it; the other ten boxes are grey from the
// start and nothing opens them. The boxes of grades 4 - 6 to 9 - 12 spell the
// span in lower case ("txtELEM_SP_ED_56836_4to6"): the by-name copy meets
// their columns without regard to case.

#include "forms/charter_common/NpsLciPage.h"

namespace pd {

class ctlAttCsBgEhs4 : public NpsLciPage {
    Q_OBJECT
public:
    explicit ctlAttCsBgEhs4(QWidget* parent = nullptr);
    static const NpsLciLayout& layout();
};

}  // namespace pd
