#pragma once
// What the certified export's runs leave in the export folder, and how the
// next start finds it.
//
// A run makes two things there besides its file: the folder of its plain
// copy (".export-" and 16 hex digits) and its sealed file under a temporary
// name (".sealing-", the export time, "-", the file's name). Before it makes
// either it names it in the runs file of its user (".certified-exports-" and
// the user's id), and takes the line out once the thing is gone. A run that
// is killed leaves them; the next start finishes the export the working
// database records and removes the rest.
//
// Only names of those two forms are acted on, and only on this user's own
// folders and files that are no links: they are found by their form even
// when the runs file is gone or cut. The runs file is read only when it is a
// plain file of this user that nobody else may write, and written only in
// place of such a file (never through a link); anything else is left as it
// is and said.

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pd::db {
class Connection;
}

namespace pd::exchange {

namespace runs {

enum class Kind { Export, Copy };

struct Entry {
    Kind kind;
    QString name;   // a name of the export folder
    bool operator==(const Entry&) const = default;
};

// The name of this user's runs file in an export folder.
QString fileName();

// The temporary name of a sealed file, and whether a name has that form
// (when, the export's time, and the file's name are then set).
QString sealingName(const QDateTime& exportTime, const QString& fileName);
bool isSealingName(const QString& name, QDateTime* when = nullptr, QString* fileName = nullptr);
// A new name for a plain copy's folder, and whether a name has that form.
QString newCopyName();
bool isCopyName(const QString& name);

// Adds the entry to this user's runs file, or takes it out. add raises
// files::FileWriteError when the file cannot be written (a link or anything
// but a plain file of this user in its place is refused); remove leaves the
// line for the next start on any failure.
void add(const QDir& exportFolder, const Entry& entry);
void remove(const QDir& exportFolder, const Entry& entry) noexcept;
// Takes the entries out at once (the file is written once, or removed once
// it holds nothing else).
void remove(const QDir& exportFolder, const std::vector<Entry>& entries) noexcept;

// Removes the folders of this user's plain copies (those of the copy's
// form); returns their names. said gets a line for each name of the runs
// file that is not acted on, and one when the export folder is refused
// (folderRefusal), where nothing is removed.
QStringList removePlainCopies(const QDir& exportFolder, QStringList* said = nullptr);

// Why nothing of a run is made or acted on in the export folder: other users
// may write it and it has no sticky bit, so that they could rename what a run
// makes there and put something else under its name. Empty when the folder
// is fit (or is not there).
QString folderRefusal(const QDir& exportFolder);

// The folder of a run's plain copy, as the run made it: opened (no link
// followed) and checked to be this user's folder when it is taken, and
// removed with all it holds when it is let go, through what was opened then:
// whatever stands under its name by that time is not followed, and the name
// is removed only while it still names that folder. A folder that is not
// this user's, or a link, is refused (std::runtime_error) and left.
class OwnFolder {
public:
    explicit OwnFolder(const QString& path);
    ~OwnFolder();
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

private:
    int m_parent = -1;   // the folder it stands in
    int m_folder = -1;
    QString m_name;
};

// Called between the check of an entry of the export folder (opened, no link
// followed) and what is done to it (removed or renamed), with its name; for
// the tests, which change what stands there meanwhile. An empty function
// takes it away.
void setCheckedHook(std::function<void(const QString& name)> hook);

}  // namespace runs

// What earlier runs left in programFolder/Export when they were killed (only
// this user's folders and files of the forms above are touched): a run whose
// export the working database records is finished, its sealed file renamed
// into place (placed, finished); a run it does not record is left undone, its
// sealed file removed (undone); the folders of the plain copies are removed.
// Names are file names without folder.
struct ExportLeftovers {
    QStringList placed;     // sealed files given their names
    QStringList removed;    // sealed files and plain copies' folders removed
    QStringList finished;   // exports (file names) that are complete now
    QStringList undone;     // exports (file names) that were not finished
    QStringList said;       // what was found and left as it is, in the user's words
};
ExportLeftovers finishInterruptedExports(const QString& programFolder, db::Connection& working);

// What the start says of them: a line for each export finished or left
// undone and for each thing left ("" when there is none).
QString interruptedExportsText(const ExportLeftovers& leftovers);

}  // namespace pd::exchange
