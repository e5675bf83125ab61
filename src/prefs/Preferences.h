#pragma once
// The settings store. Every setting and every object the user saves lives in
// memory in one root dictionary of stored values, read from the preferences
// file at start-up (Load) and written back whole at quit (Save), and at once
// whenever the user saves something by a command (SaveNow).
//
// Typed getters take the default the caller wants when the key is missing,
// holds nothing, or holds another kind of value; the setter of each kind is
// the getter's name with "Set" in front. Nothing reaches the disk until Save.
// The store is kept for one run of the program (runtime/AppContext.h): a new
// application context starts with nothing loaded.
//
// The file: "com.tellmoorsoft.quorvane.xml" in the preferences folder when it
// exists there, otherwise in the application data folder (created when
// missing). Saving is atomic (a temporary file renamed over the old one, the
// folder flushed to the disk after) and leaves the file readable by its owner
// only. A file that cannot be read is set aside as "<name>.corrupt-<time>"
// and the user is told; the program goes on
// with defaults and never writes over a file it could not read. Anything but a
// regular file in its place (a named pipe, a socket, a folder, a device) is
// never read nor waited on: the file is opened without waiting and looked at
// on the open descriptor (Folders::ReadOwnFile), and it is told as
// unreadable, by name and kind; so is a link whose end is missing (a disk
// not connected), and nothing is made at its end. The temporary file of a
// write cut short (the process killed while saving), hidden and by a name of
// the program's own, is removed by the next Load; no other file beside the
// preferences is touched.
//
// Secrets never reach the file: the values of secret keys ("ga_idp", the
// Analytics password) are kept by the credential store. Their getters and
// setters read and write the store; a file of an older version that still
// holds one has it moved into the store and taken out of the file when it is
// loaded. Without a reachable Secret Service a secret lasts for the session
// only, and the user is told once: the credential store says so through
// AppRegistry's credentialsUnavailable, which the application sets to show
// SessionOnlyNotice().

#include "prefs/TransportableItem.h"
#include "runtime/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

namespace Preferences {

// Reads the preferences file into the store (once, at start-up). A file that
// cannot be read (or is no file) is left alone, and one that is damaged is set
// aside; the store then starts empty, and the answer says what happened, for
// the start-up to show. No file at all is no failure.
Result<void> Load();
// The notice that passwords last for this session only, in plain words (the
// credential store's own error text is for the log).
Failures::Failure SessionOnlyNotice();
// Writes the whole store to the file. A failure leaves the old file as it was
// and is answered, for the caller to show (the quit, the FTP upload window).
Result<void> Save();
// Writes the whole store at once after the user saved something by a
// command (a template, a filter, the preferences window): true when the file
// holds it. A failure is handed to `tell` (the caller's window shows it, over
// `over` when given) with `notSaved` as its message, a sentence naming what
// was not written, and why below it; the store keeps it, so the next save
// (another command's, the quit's) writes it again. A file that could not be
// read at the start is never written over: then the failure says only that
// the file was left as it was.
bool SaveNow(const QString& notSaved, const Failures::Sink& tell, QWidget* over = nullptr);
// Save for the very end of the process (the display connection is gone and
// the process leaves from exit()): the same file, written the same atomic way,
// without waiting on the credential store or telling anyone (a failure is
// logged). False when nothing was written.
bool SaveAtExit();
// -1 after a missing or unreadable file or a failed save, 0 after a successful
// save; a successful load leaves it unchanged.
int LastError();

// The file Load and Save use (it need not exist).
QString GetPreferencesFile();
// "com.tellmoorsoft.quorvane.xml"
QString FileName();
// Creates the empty store when nothing has been loaded.
void TestSetup();

QString StringValue(const QString& key, const QString& defaultValue);
void SetStringValue(const QString& key, const QString& value);
int IntegerValue(const QString& key, int defaultValue);
void SetIntegerValue(const QString& key, int value);
double DoubleValue(const QString& key, double defaultValue);
void SetDoubleValue(const QString& key, double value);
bool BooleanValue(const QString& key, bool defaultValue);
void SetBooleanValue(const QString& key, bool value);
// Raw bytes.
QByteArray BinaryValue(const QString& key, const QByteArray& defaultValue);
void SetBinaryValue(const QString& key, const QByteArray& value);
// A file reference as an absolute path; "" for none. A stored file that no
// longer exists reads as none.
QString FolderItemValue(const QString& key, const QString& defaultValue);
void SetFolderItemValue(const QString& key, const QString& path);
// The very object stored under the key (not a copy), or none.
TransportableItemPtr ObjectValue(const QString& key);
void SetObjectValue(const QString& key, TransportableItemPtr item);

// Secrets: the values of secret keys go to the credential store, never to the
// file. Other areas keep their own secrets (FTP passwords) under names of their
// own through SecretValue and SetSecretValue; an empty value removes one.
bool IsSecretKey(const QString& key);
QByteArray SecretValue(const QString& name, const QByteArray& defaultValue);
void SetSecretValue(const QString& name, const QByteArray& value);

// The defaults of the company settings shown in the preferences window.
QString DefaultCompanyDetails();
QString DefaultCompanyWebsite();
QString DefaultCompanyEmail();

} // namespace Preferences
