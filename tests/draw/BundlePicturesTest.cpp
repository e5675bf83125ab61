// The program's own pictures: every accessor finds its file under the name the
// program has always used, at the size its control expects, loads it once and
// shares it; a missing or unreadable file gives nullptr without being cached.

#include "runtime/BundlePictures.h"
#include "Context.h"
#include "QvPaths.h"

#include "runtime/Graphics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct BundlePicturesFixture : ::testing::Test {
    qvtest::Context context;
    void SetUp() override {
        context.Change([&](AppContext& c) { c.resourcesFolder = QStringLiteral(QV_SOURCE_RESOURCES); });
    }
    void TearDown() override { context.Reset(); }
};

struct Accessor {
    const char* name;
    PicturePtr (*get)();
    int width, height;
};

// Sizes the controls are laid out for: view-bar capsules 17 high with 12-pixel
// caps, popup slices 18 high (left 8, right 20, right mask 8), the 45 x 20
// add/remove bar split 23 + 22, the 23 x 20 action-menu button, 23-pixel
// action-bar tiles, 32 x 32 preference and toolbar icons, a 128-pixel icon.
const Accessor kAccessors[] = {
    {"SearchTypeButtonPressedFill", SearchTypeButtonPressedFill, 1, 17},
    {"SearchTypeButtonPressedL", SearchTypeButtonPressedL, 12, 17},
    {"SearchTypeButtonPressedR", SearchTypeButtonPressedR, 12, 17},
    {"SearchTypeButtonRolloverFill", SearchTypeButtonRolloverFill, 1, 17},
    {"SearchTypeButtonRolloverL", SearchTypeButtonRolloverL, 12, 17},
    {"SearchTypeButtonRolloverR", SearchTypeButtonRolloverR, 12, 17},
    {"maskleft", maskleft, 8, 18},
    {"maskmid", maskmid, 1, 18},
    {"maskright", maskright, 8, 18},
    {"popclickleft", popclickleft, 8, 18},
    {"popclickmid", popclickmid, 1, 18},
    {"popclickrightnomenu", popclickrightnomenu, 20, 18},
    {"popclickright", popclickright, 20, 18},
    {"popdisright", popdisright, 20, 18},
    {"popnormleft", popnormleft, 8, 18},
    {"popnormmid", popnormmid, 1, 18},
    {"popnormrightnomenu", popnormrightnomenu, 20, 18},
    {"popnormright", popnormright, 20, 18},
    {"PicAdd", PicAdd, 23, 20},
    {"PicAddDisabled", PicAddDisabled, 23, 20},
    {"PicAddPressed", PicAddPressed, 23, 20},
    {"PicRemove", PicRemove, 22, 20},
    {"PicRemoveDisabled", PicRemoveDisabled, 22, 20},
    {"PicRemovePressed", PicRemovePressed, 22, 20},
    {"actionmenupressed", actionmenupressed, 23, 20},
    {"actionmenu", actionmenu, 23, 20},
    {"actionmenudisabled", actionmenudisabled, 23, 20},
    {"Untitled", Untitled, 32, 32},
    {"AppIconMask", AppIconMask, 128, 128},
    {"AppIcon", AppIcon, 128, 128},
    {"users", users, 32, 32},
    {"color1", color1, 32, 32},
    {"GeneralPreferences", GeneralPreferences, 32, 32},
    {"Globe", Globe, 32, 32},
    {"edit", edit, 32, 32},
    {"actionbardown", actionbardown, 8, 23},
    {"ActionBarPic", ActionBarPic, 8, 23},
};

} // namespace

TEST_F(BundlePicturesFixture, EveryAccessorLoadsItsPictureOnceAtTheExpectedSize) {
    EXPECT_EQ(std::size(kAccessors), 37u);
    for (const Accessor& a : kAccessors) {
        PicturePtr pic = a.get();
        ASSERT_TRUE(pic) << a.name;
        EXPECT_EQ(pic->Width(), a.width) << a.name;
        EXPECT_EQ(pic->Height(), a.height) << a.name;
        EXPECT_EQ(a.get(), pic) << a.name << ": the same object on every call";
    }
    // The results table's arrows go through the same name map.
    for (const char* name : {"goto-normal.png", "goto-selected.png"}) {
        PicturePtr pic = BundlePictures::Load(QString::fromLatin1(name));
        ASSERT_TRUE(pic) << name;
        EXPECT_EQ(pic->Width(), 14);
        EXPECT_EQ(pic->Height(), 14);
    }
}

TEST_F(BundlePicturesFixture, MasksAndIconMaskAgree) {
    // The popup masks are opaque inside the body and transparent at the
    // rounded corners.
    PicturePtr left = maskleft();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->RGBSurface()->Pixel(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(left->RGBSurface()->Pixel(7, 9), QColor(0, 0, 0));
    EXPECT_EQ(maskmid()->RGBSurface()->Pixel(0, 9), QColor(0, 0, 0));

    // Drawing the icon's mask picture into its mask, as the icon views do,
    // changes nothing: the icon's own transparency matches it.
    PicturePtr icon = AppIcon();
    ASSERT_TRUE(icon && icon->HasMask());
    const QImage before = icon->ComposedImage();
    icon->Mask(true)->Graphics()->DrawPicture(AppIconMask(), 0, 0);
    const QImage after = icon->ComposedImage();
    int worst = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            worst = qMax(worst, std::abs(qAlpha(before.pixel(x, y)) - qAlpha(after.pixel(x, y))));
        }
    }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(qAlpha(after.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(after.pixel(64, 64)), 255);
}

TEST_F(BundlePicturesFixture, NamesMapToOurPngFiles) {
    const QString folder = QStringLiteral(QV_SOURCE_RESOURCES);
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"SearchTypeButton-PressedFill.tiff", "SearchTypeButton-PressedFill.png"},
        {"PicAdd.pct", "PicAdd.png"},
        {"AppIcon.jpg", "AppIcon.png"},
        {"color.png", "color.png"},
        {"2.png", "2.png"},
        {"ActionBar.tiff", "ActionBar.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BundlePictures::FileFor(QString::fromLatin1(c.name)),
                  QDir(folder).filePath(QString::fromLatin1(c.file)))
            << c.name;
    }
    // Every picture the windows and lists ask for by name is there.
    const char* used[] = {"close.png",
                          "closebutton.tiff",
                          "website-badge.png",
                          "new-filter.png",
                          "goto-normal.png",
                          "goto-selected.png",
                          "small-folder.png",
                          "file-small.png",
                          "smart-small.png",
                          "library-small.png",
                          "network-small.png",
                          "publish-report.png",
                          "print-report.png",
                          "export-report.png",
                          "brand-report.png",
                          "newtextitem.png",
                          "newreportsfilter.png",
                          "editvariables.png",
                          "cancel.png",
                          "apply.png",
                          "header-sort-up.png",
                          "header-sort-down.png",
                          "namescout.png",
                          "addressbook.tif",
                          "abgroup.tif",
                          "abcontact.tiff",
                          "HUDCheckboxOnP.tiff",
                          "HUDCheckboxOnN.tiff",
                          "HUDCheckboxOffP.tiff",
                          "HUDCheckboxOffN.tiff",
                          "Delete.tiff",
                          "Delete_Pressed.tiff",
                          "AddNew.tiff",
                          "AddNewPressed.tiff",
                          "Action.tiff",
                          "ActionPressed.tiff",
                          "SplitterHandle.tiff",
                          "gray-norm-left.png",
                          "gray-norm-mid.png",
                          "gray-norm-right.png",
                          "gray-press-left.png",
                          "gray-press-mid.png",
                          "gray-press-right.png",
                          "tellmoorlogo.jpg",
                          "reports.png",
                          "new-website.png",
                          "importkeywords.png",
                          "history.png",
                          "check-rankings.png",
                          "Globe-magnify.png"};
    for (const char* name : used) {
        const QString file = BundlePictures::FileFor(QString::fromLatin1(name));
        EXPECT_FALSE(file.isEmpty()) << name;
        EXPECT_TRUE(Picture::Open(file)) << name;
    }
    // Action-bar buttons and the grip share the bar's height; the grip fits in 16 pixels.
    for (const char* name : {"AddNew.tiff", "Delete_Pressed.tiff", "Action.tiff", "SplitterHandle.tiff"}) {
        PicturePtr pic = BundlePictures::Load(QString::fromLatin1(name));
        ASSERT_TRUE(pic) << name;
        EXPECT_EQ(pic->Height(), ActionBarPic()->Height()) << name;
    }
    EXPECT_EQ(BundlePictures::Load(QStringLiteral("SplitterHandle.tiff"))->Width(), 16);

    for (const char* bad : {"", "nothing-here.tiff", "../resources/PicAdd.png", "tools/make-pictures.py"}) {
        EXPECT_TRUE(BundlePictures::FileFor(QString::fromLatin1(bad)).isEmpty()) << bad;
    }
}

TEST_F(BundlePicturesFixture, MissingAndUnreadableFilesAreRetriedOnTheNextCall) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    context.Change([&](AppContext& c) { c.resourcesFolder = dir.path(); });

    EXPECT_EQ(Globe(), nullptr);
    EXPECT_EQ(Globe(), nullptr);

    // A file that is not a picture gives nullptr every time.
    QFile junk(dir.filePath(QStringLiteral("Globe.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture in here");
    junk.close();
    EXPECT_EQ(Globe(), nullptr);
    EXPECT_EQ(Globe(), nullptr);

    // Once a real picture is in place, the next call loads it and keeps it.
    ASSERT_TRUE(QFile::remove(junk.fileName()));
    ASSERT_TRUE(
        QFile::copy(QDir(QStringLiteral(QV_SOURCE_RESOURCES)).filePath(QStringLiteral("Globe.png")), junk.fileName()));
    PicturePtr globe = Globe();
    ASSERT_TRUE(globe);
    ASSERT_TRUE(QFile::remove(junk.fileName()));
    EXPECT_EQ(Globe(), globe) << "a loaded picture is never read again";

    // color1 reads "color.png" and Untitled "2.png".
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(QV_SOURCE_RESOURCES)).filePath(QStringLiteral("edit.png")),
                            dir.filePath(QStringLiteral("color.png"))));
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(QV_SOURCE_RESOURCES)).filePath(QStringLiteral("goto-normal.png")),
                            dir.filePath(QStringLiteral("2.png"))));
    ASSERT_TRUE(color1());
    EXPECT_EQ(color1()->Width(), 32);
    ASSERT_TRUE(Untitled());
    EXPECT_EQ(Untitled()->Width(), 14);

    // No Resources folder at all: nullptr, no exception.
    context.Change([&](AppContext& c) { c.resourcesFolder = dir.filePath(QStringLiteral("no-such-folder")); });
    EXPECT_EQ(PicAdd(), nullptr);
}
