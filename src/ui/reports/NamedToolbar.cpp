/*
 * Turns a list of tools into toolbar actions whose object names serve as their lookup keys. The
 * constructor fills names_ in step with tools_, so one index fits both, and Item relies on that.
 * Buttons start with captions alone until SetIcons finds them again through Item and adds the
 * pictures.
 */
#include "ui/reports/NamedToolbar.h"

#include "common/Resources.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

NamedToolbar::NamedToolbar(const QString& objectName, const QList<Tool>& tools, QWidget* parent)
    : QToolBar(parent), tools_(tools) {
    setObjectName(objectName);
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    for (const Tool& tool : tools_) {
        const QString name = QString::fromLatin1(tool.name);
        names_ << name;
        if (tool.kind == Button) {
            QAction* action = addAction(tool.caption);
            action->setObjectName(name);
            action->setToolTip(QString());
            connect(action, &QAction::triggered, this, [this, name] { Click(name); });
        } else {
            auto* gap = new QWidget(this);
            if (tool.kind == FlexibleSpace) {
                gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            } else {
                gap->setFixedWidth(12);
            }
            addWidget(gap)->setObjectName(name);
        }
    }
}

QAction* NamedToolbar::Item(const QString& name) const {
    for (int i = 0; i < tools_.size(); ++i) {
        if (tools_[i].kind == Button && names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            // Uses the stored spelling, since findChild matches case exactly: asked for "SAVE", a
            // button named "Save" is still found.
            return findChild<QAction*>(names_[i], Qt::FindDirectChildrenOnly);
        }
    }
    return nullptr;
}

void NamedToolbar::SetIcons() {
    for (const Tool& tool : tools_) {
        // The icon is dereferenced here, so a button without one needs "", not a null pointer.
        if (tool.kind != Button || !*tool.icon) {
            continue;
        }
        QAction* action = Item(QString::fromLatin1(tool.name));
        const PicturePtr icon = Resources::GetPNGPicture(QString::fromLatin1(tool.icon));
        if (action && icon) {
            action->setIcon(QIcon(QPixmap::fromImage(icon->Image())));
        }
    }
}

void NamedToolbar::Click(const QString& name) {
    // Read at each click, so the handler may be set or replaced after construction; with none set,
    // clicks do nothing.
    if (OnAction) {
        OnAction(name);
    }
}
