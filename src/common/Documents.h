#pragma once
// The file types the open-file dialogs filter by.

#include <QString>
#include <QStringList>

struct FileType {
    QString Name;
    // As the type was declared: "txt", ".jpg;.jpeg;.gif;.png".
    QString Extensions;
    QString MacType;
    QString MacCreator;
    // The suffixes without dots: {"jpg", "jpeg", ...}.
    QStringList Suffixes() const;
    // The filter text of a file dialog: "IMAGE (*.jpg *.jpeg *.gif *.png)".
    QString Filter() const;
};

namespace Documents {

// Makes the two types; called once at start-up (later calls change nothing).
void _Initialize();
// Plain text files: "TEXT", extension "txt".
const FileType& TEXT();
// Pictures: "IMAGE", ".jpg;.jpeg;.gif;.png".
const FileType& image();

} // namespace Documents
