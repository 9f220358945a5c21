#pragma once
// The open campaign: the image being edited and the image as last loaded or
// saved, the file it belongs to, what the pages have selected, the person
// names as the lists show them and the portrait archive. Pages talk to the
// document and listen to it; they never reach the main window or each other.
// What one page asks of another (show a page, pick a person, list a city's
// garrison) goes through the document's requests and signals.
//
// Every change a player makes is one edit(): the document snapshots the
// image, lets the page store its fields, and pushes the bytes that changed
// as one step on its undo stack. The campaign is modified while its bytes
// differ from the baseline.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "document/EditorState.h"
#include "document/ImageChange.h"
#include "save/FieldCatalog.h"
#include "save/SaveImage.h"

class QAbstractItemModel;
class QStringListModel;
class QUndoStack;
class ImageDelta;
class PortraitArchive;

class SaveDocument : public QObject {
    Q_OBJECT
public:
    explicit SaveDocument(QObject* parent = nullptr);
    ~SaveDocument() override;

    // ---- the campaign ---------------------------------------------------
    // Read-only: every change is an edit(), which hands the change the image.
    const SaveImage& image() const { return *image_; }
    // The image as last loaded or saved.
    const SaveImage& baseline() const { return *baseline_; }
    EditorState& state() { return state_; }
    const EditorState& state() const { return state_; }
    // The save file in use; empty before the first open.
    const QString& path() const { return state_.SavePath; }
    void setPath(const QString& path) { state_.SavePath = path; }

    // A freshly read image becomes the campaign and its baseline; the
    // history starts again.
    void adoptLoadedImage(const SaveImage& fresh);
    // The image now is what the file holds.
    void markSaved();
    // A file is loaded and the image differs from it in some byte.
    bool isModified() const;
    bool isLoaded() const { return loaded_; }
    // Back to "nothing selected": first rows, every person matching, no look-up.
    void resetState();

    // ---- edits and their history -------------------------------------------
    // Runs `change`, which stores fields of the image, as one step named
    // "action：subject" (just "action" without a subject). `change` returns
    // false when it stored nothing (a refusal): the image is put back as it
    // was. A change that leaves every byte as it was is no step. Returns
    // whether the image changed.
    bool edit(const QString& action, const QString& subject, const std::function<bool(SaveImage&)>& change);
    // The same for a change that reaches the image through the window's own
    // handle (a test, the window's load): it gets no image of its own.
    bool edit(const QString& action, const QString& subject, const std::function<bool()>& change) {
        return edit(action, subject, [&change](SaveImage&) { return change(); });
    }
    QUndoStack* undoStack() const { return undoStack_; }
    // After an edit of records no single page stands for (a batch, values
    // taken from another save): every page shows the image again.
    void showImageAgain();
    void undo();
    void redo();
    // What the status bar says after an edit of that name; `outcome` 0: no
    // byte changed, 1: changed back to the file's bytes, 2: changed, unsaved.
    static QString editedMessage(const QString& action, const QString& subject, int outcome);

    // ---- requests between pages -------------------------------------------
    // The pages of the main window, in PageControl order.
    enum Page { PlayerTab = 0, SearchTab, PersonTab, ItemTab, CityTab, ForceTab, ArmyTab, FortTab };
    void requestShowPage(int page) { emit showPageRequested(page); }
    // The armies page is to list city c's garrison (and be shown).
    void requestCityGarrison(int city);
    // The search list chose person k: it becomes the person page's person.
    void selectPerson(int k);

    // ---- person look-ups (the purple labels) --------------------------------
    // What a look-up of `mode` hands its person to: the page that shows the
    // target, and the receiver (called only while `owner` lives). Mode 0 is
    // "修改此人": the receiver is called even without a person.
    using PersonReceiver = std::function<void(int person)>;
    void registerLookupTarget(PersonLookup mode, int page, QObject* owner, PersonReceiver receive);
    // A purple label was double-clicked: remember who asked.
    void StartLookup(PersonLookup mode);
    void cancelLookup() { state_.LookupMode = int(PersonLookup::None); }
    PersonLookup lookupMode() const { return PersonLookup(state_.LookupMode); }
    // The search page hands back `person` (-1 for none chosen) to whoever asked.
    void handBackPerson(int person);

    // ---- names ------------------------------------------------------------
    // Person names as the lists show them (the save's names for 650..759
    // after a load), in the script shown (text::shown): for showing only,
    // never to store or write. Bare: entry kNoPerson is "无"; out of range gives "".
    QString PersonName(int k) const;
    QString PersonNumberedName(int k) const;  // "17.袁绍"; "无" for kNoPerson
    // The built-in name (新1..新110 for 650..759, whatever the save holds).
    // "无" for kNoPerson. Captions use PersonName, as the lists do.
    QString BuiltInPersonName(int k) const;
    enum class PersonList { Bare833, Numbered833, Numbered832 };
    // The entries of a person chooser, shared by every chooser of its kind.
    QAbstractItemModel* personListModel(PersonList kind) const;
    // Writes the names of persons 650..759 into every person list: after a
    // load, and after any change of those persons (an entry is rewritten
    // only where its name changed). Returns the persons renamed.
    std::vector<int> RefreshPersonNames();

    // The text of corps c's row in the corps list; "--" when c names no corps.
    QString CorpsRowText(int c) const;
    // Name of force f's sovereign; "无" when the force has no first corps.
    QString SovereignName(int f) const;

    // ---- the corps list ----------------------------------------------------
    // Rebuilds the corps list (CorpsIds and row texts) from the image, as the
    // forces page lists it, and hands every corps chooser the CorpsIds it
    // replaced, before any view hears of the change.
    void rebuildCorpsRows();
    // A chooser of the corps list: `refill` makes its entries anew from the
    // list's ids before (`oldIds`) and keeps naming the same corps. Called
    // while `owner` lives.
    using CorpsListUser = std::function<void(const std::vector<int>& oldIds)>;
    void keepCorpsChooser(QObject* owner, CorpsListUser refill);
    const std::vector<int>& corpsRowIds() const { return corpsRowIds_; }
    const QStringList& corpsRows() const { return corpsRows_; }

    // ---- portraits --------------------------------------------------------
    PortraitArchive* portraitArchive() const { return archive_.get(); }
    // Who uses each portrait: the names of the persons 0..831 whose face
    // shows it, keyed by the number whose picture it is (pictureNumber): a
    // gap number counts for the portrait it shows. `except` is left out (the
    // person about to take a new face).
    QMap<int, QStringList> portraitUsers(int except = -1) const;
    void setPortraitArchive(std::unique_ptr<PortraitArchive> archive);
    void closePortraitArchive();

signals:
    // The one announcement of a change of the campaign: which records of
    // which kinds changed, or that all may have (after an undo or redo, a
    // restore, a load). The corps list is rebuilt before, where forces changed.
    void imageChanged(const ImageChange& change);
    void modifiedChanged(bool modified);
    // An edit was stored: what the status bar should say.
    void edited(const QString& message);
    void showPageRequested(int page);
    void lookupRequested(PersonLookup mode);
    void personPicked(PersonLookup mode, int person);
    void currentPersonChanged(int person);
    void cityGarrisonRequested(int city);
    // A picture was written into the portrait archive (not an edit of the
    // campaign): portraits shown are drawn again.
    void portraitsChanged();

private:
    // The window's handle on the image (its public image(), which tests use
    // to set up a campaign); nothing else writes it outside an edit.
    friend class TForm_Main;
    SaveImage& writableImage() { return *image_; }
    void noteModified();
    // The records the bytes of a step changed, for the announcement.
    static ImageChange changeOf(ImageChange::Cause cause, const ImageDelta& delta);
    // Whether the change may have renamed a person whose name the save keeps.
    static bool namesMayDiffer(const ImageChange& change);
    // After an undo or redo step of `delta`.
    void afterHistoryStep(const ImageDelta& delta);
    friend class ImageEditCommand;

    struct LookupTarget {
        int page = 0;
        QPointer<QObject> owner;
        PersonReceiver receive;
    };

    std::unique_ptr<SaveImage> image_;
    std::unique_ptr<SaveImage> baseline_;
    std::unique_ptr<SaveImage> scratch_;  // the image before the edit running now
    QUndoStack* undoStack_ = nullptr;
    bool loaded_ = false;
    bool modified_ = false;
    bool editing_ = false;
    EditorState state_;
    std::unique_ptr<PortraitArchive> archive_;
    std::map<PersonLookup, LookupTarget> lookupTargets_;
    std::vector<std::pair<QPointer<QObject>, CorpsListUser>> corpsChoosers_;

    QStringList bareNames_;
    QStringListModel* bareModel_ = nullptr;
    QStringListModel* numbered833_ = nullptr;
    QStringListModel* numbered832_ = nullptr;

    std::vector<int> corpsRowIds_;
    QStringList corpsRows_;
};
