#pragma once
// The in-memory PDF document and the objects it is written as: pages, page tree,
// content streams, resources, image XObjects, outline, information dictionary,
// header, catalog, cross-reference table and trailer.
//
// A write consumes the document: afterwards its pages hold no content objects
// and the outline root no children, so every output is written from a freshly
// built document.

#include "pdf/PDFContent.h"
#include "pdf/PDFGeometry.h"
#include "pdf/PDFObject.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PDFFont;
class PDFPage;
class PDFWriteEventListener;

// ---------------------------------------------------------------------------
// Page tree and content stream.

class PDFDocumentPagesObject : public PDFNumberedObject {
public:
    std::vector<std::shared_ptr<PDFPage>> Pages;
    std::shared_ptr<PDFResourcesDictionary> ResourcesDictionary;

    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override;
};

class PDFContentStream : public PDFNumberedObject {
public:
    QByteArray Content;

    QByteArray _GetPDFCode(qint64 byteOffset) override;
    qint64 _WritePDFCode(PDFWriteable& sink, qint64 byteOffset) override;
    void _ClearReferences() override {}

private:
    // What stands before and after the content.
    QByteArray Head() const;
    static QByteArray Tail() { return QByteArrayLiteral("endstream\nendobj\n"); }
};

// ---------------------------------------------------------------------------
// Resources and image XObjects.

class PDFXObject : public PDFNumberedObject {
public:
    // Numbered at most once per write.
    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) override;
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override { ClearReferences(); }
    bool Matches(const PDFXObject& other) const { return DoesMatch(other); }

protected:
    virtual QByteArray GetPDFCode() { return {}; }
    virtual bool SubOverrideAddPDFObjects(PDFObjectArray&) { return false; }
    virtual void ClearReferences() {}
    virtual bool DoesMatch(const PDFXObject&) const { return false; }
};

class PDFImageXObject : public PDFXObject {
public:
    PDFImageXObject(std::shared_ptr<PDFImage> image, int width, int height);
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

protected:
    // Raises PDFDocumentException 9 for a bad format or raw data whose size does
    // not match width × height × components, 11 for a bad colour space.
    QByteArray GetPDFCode() override;
    void ClearReferences() override;
    bool DoesMatch(const PDFXObject& other) const override;

    std::shared_ptr<PDFImage> mImage;
    int mWidth = 0;
    int mHeight = 0;
};

class PDFResourcesDictionary : public PDFNumberedObject {
public:
    // Image XObjects in registration order; position i is named /XObj<i>.
    std::vector<std::shared_ptr<PDFXObject>> XObjects;
    // Fonts by the key the page content asked with (see PDFUtil::CreateOrGetFont),
    // in registration order. Several keys may lead to one font.
    std::vector<std::pair<QString, std::shared_ptr<PDFFont>>> Fonts;
    // The write's font cache (set by the page).
    std::shared_ptr<PDFFontCache> FontCache;

    std::shared_ptr<PDFFont> FindFont(const QString& key) const;
    // The image's XObject on this page: an existing one that matches, or a new
    // one, numbered and listed. Answers its position in XObjects.
    int RegisterImage(PDFObjectArray& objects, const std::shared_ptr<PDFImage>& image, int width, int height);

    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override;
};

// ---------------------------------------------------------------------------
// Page.

class PDFPage : public PDFNumberedObject {
public:
    PDFPage(double width, double height, int left = 0, int right = 0, int top = 0, int bottom = 0);

    void Append(std::shared_ptr<PDFPageContentObject> content);
    void Remove(const std::shared_ptr<PDFPageContentObject>& content);
    void Remove(int index); // OutOfBoundsException outside the list
    int Count() const { return static_cast<int>(mContents.size()); }
    std::shared_ptr<PDFPageContentObject> Item(int index) const;

    int MarginLeft() const { return mMarginLeft; }
    int MarginRight() const { return mMarginRight; }
    int MarginTop() const { return mMarginTop; }
    int MarginBottom() const { return mMarginBottom; }
    // Changing a margin keeps the physical size.
    void SetMarginLeft(int value);
    void SetMarginRight(int value);
    void SetMarginTop(int value);
    void SetMarginBottom(int value);
    int PhysicalWidth() const { return VisibleWidth + mMarginLeft + mMarginRight; }
    int PhysicalHeight() const { return VisibleHeight + mMarginTop + mMarginBottom; }
    // Changing the physical size keeps the margins.
    void SetPhysicalWidth(int value) { VisibleWidth = value - mMarginLeft - mMarginRight; }
    void SetPhysicalHeight(int value) { VisibleHeight = value - mMarginTop - mMarginBottom; }

    int VisibleWidth = 0;
    int VisibleHeight = 0;

    // Adds the resources, what the content objects need, the content stream and
    // the page itself, and fixes the page's content code.
    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage* settings) override;
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    // Drops the write's references and the content objects.
    void _ClearReferences() override;
    // Forgets the state of a write (added mark, number, references) but keeps
    // the content objects.
    void _ResetWriteState();

protected:
    std::vector<std::shared_ptr<PDFPageContentObject>> mContents;
    std::shared_ptr<PDFResourcesDictionary> mResourcesObject;
    std::shared_ptr<PDFDocumentPagesObject> mParentPagesObject;
    std::shared_ptr<PDFContentStream> mContentsObject;
    bool AlreadyAdded = false;
    // The sheet of the write under way, if any.
    std::optional<PDFSheet> mSheet;
    int mMarginTop = 0;
    int mMarginRight = 0;
    int mMarginLeft = 0;
    int mMarginBottom = 0;
};

// ---------------------------------------------------------------------------
// Outline.

class PDFDocumentOutlineNode : public PDFNumberedObject {
public:
    explicit PDFDocumentOutlineNode(QString title = {}, std::shared_ptr<PDFPage> targetPage = {});

    QString Title;
    std::shared_ptr<PDFPage> TargetPage;
    // Top-left based point of the target page shown at the window's top left.
    std::optional<PDFVector> PositionOnPage = PDFVector(0, 0);

    void Append(std::shared_ptr<PDFDocumentOutlineNode> node);
    void Insert(int position, std::shared_ptr<PDFDocumentOutlineNode> node); // 0 … Count
    void Remove(const std::shared_ptr<PDFDocumentOutlineNode>& node);
    void Remove(int position);
    int Count() const { return static_cast<int>(mChildren.size()); }
    std::shared_ptr<PDFDocumentOutlineNode> Child(int position) const;

    // The root adds itself and one top-level item bearing its title and target
    // page with the root's children below it; items add themselves, then their
    // children depth first.
    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) override;
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override;

protected:
    QByteArray AppendPDFCodeAsRootNode() const;
    QByteArray AppendPDFCodeAsChildNode() const;

    std::vector<std::shared_ptr<PDFDocumentOutlineNode>> mChildren;
    std::weak_ptr<PDFDocumentOutlineNode> mNextSibling;
    std::weak_ptr<PDFDocumentOutlineNode> mPrevSibling;
    std::weak_ptr<PDFDocumentOutlineNode> mParent;
    bool mHasParent = false;
    std::shared_ptr<PDFDocumentOutlineNode> mTopLevelNode;
};

// ---------------------------------------------------------------------------
// Document.

class PDFDocument {
public:
    PDFDocument();

    // A page may stand in a document once: appending or inserting a page that is
    // already there raises InvalidArgumentException.
    void AppendPage(std::shared_ptr<PDFPage> page);
    void InsertPage(int index, std::shared_ptr<PDFPage> page); // 0 … PageCount
    void RemovePage(int index);
    void RemovePage(const std::shared_ptr<PDFPage>& page);
    int PageCount() const { return static_cast<int>(mPages.size()); }
    std::shared_ptr<PDFPage> Page(int index) const;
    int PageIndex(const std::shared_ptr<PDFPage>& page) const; // -1 when absent
    void AppendPages(const std::vector<std::shared_ptr<PDFPage>>& pages);

    // Writes the document without embedding fonts; false on failure.
    bool SavePDF(const QString& path);
    // The file as bytes; empty when the write fails.
    QByteArray GeneratePDFCode();

    QString Author;
    QString Title;
    QString Subject;
    QString Keywords;
    std::shared_ptr<PDFDocumentOutlineNode> Outline;
    QString CreatorApp;
    QString ProducerApp;

private:
    std::vector<std::shared_ptr<PDFPage>> mPages;
};

// ---------------------------------------------------------------------------
// Information dictionary and the frame of the file.

class PDFDocumentInfoObject : public PDFNumberedObject {
public:
    explicit PDFDocumentInfoObject(const PDFDocument* document);
    // The dates are the program clock's local time when the text is made.
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override {}

    QString mDocumentCreator;
    QString mDocumentProducer;

protected:
    QString mDocumentAuthor;
    QString mDocumentTitle;
    QString mDocumentSubject;
    QString mDocumentKeywords;
};

class PDFDocumentHeader : public PDFObject {
public:
    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) override { AppendSelf(objects); }
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    int _GetObjectIndex() const override { return -1; }
    qint64 _GetByteOffset() const override { return mByteOffset; }
    void _ClearReferences() override {}

private:
    qint64 mByteOffset = 0;
};

class PDFDocumentCatalogObject : public PDFNumberedObject {
public:
    std::shared_ptr<PDFDocumentPagesObject> PagesObject;
    std::shared_ptr<PDFDocumentOutlineNode> OutlinesObject;

    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override;
};

class PDFDocumentCrossReferenceTable : public PDFObject {
public:
    // The writer's array itself (it also holds the table and the trailer).
    const PDFObjectArray* ObjectArray = nullptr;

    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) override { AppendSelf(objects); }
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    int _GetObjectIndex() const override { return -1; }
    qint64 _GetByteOffset() const override { return mByteOffset; }
    int GetDocumentObjectCount() const { return mDocumentObjectCount; }
    void _ClearReferences() override { ObjectArray = nullptr; }

private:
    qint64 mByteOffset = 0;
    int mDocumentObjectCount = 0;
};

class PDFDocumentFooter : public PDFObject {
public:
    std::shared_ptr<PDFDocumentCrossReferenceTable> XrefTable;
    std::shared_ptr<PDFDocumentInfoObject> DocumentInfoObject;
    std::shared_ptr<PDFDocumentCatalogObject> DocumentCatalogObject;

    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) override { AppendSelf(objects); }
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    int _GetObjectIndex() const override { return -1; }
    qint64 _GetByteOffset() const override { return mByteOffset; }
    void _ClearReferences() override;

private:
    qint64 mByteOffset = 0;
};
