#pragma once
// Values the charter attendance windows share while one of them is open.

namespace pd {

// The first page's question "Did the charter school cease operation during the
// current fiscal year?" stands at Yes (forced in the Annual period): days of
// operation must be reported. The days page opens for entry by it and the save
// stores it in OptionDay.
extern bool gOptionDayYes;
// The window refused the last track switch because the pages hold unsaved
// changes; the track list then puts its previous track back.
extern bool gTrackSwitchRefused;

}  // namespace pd
