#include "pdf/PDFDocument.h"

#include "pdf/PDFDocumentException.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFFont.h"
#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFStrings.h"
#include "pdf/PDFUtil.h"
#include "runtime/Date.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"

#include <QDateTime>
#include <algorithm>

using PDFUtil::FStr;
using PDFUtil::kLF;

namespace {

QByteArray Ref(int objectNumber) {
    return FStr(objectNumber) + " 0 R ";
}

// Removes the first occurrence; nothing when absent.
template <typename T> void EraseFirst(std::vector<T>& list, const T& item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    }
}

template <typename T> void CheckIndex(const std::vector<T>& list, int index, bool allowEnd = false) {
    const int limit = static_cast<int>(list.size()) + (allowEnd ? 1 : 0);
    if (index < 0 || index >= limit) {
        throw OutOfBoundsException(QStringLiteral("Index %1 is out of bounds.").arg(index));
    }
}

} // namespace

// ---------------------------------------------------------------------------

QByteArray PDFDocumentPagesObject::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    QByteArray out = FStr(mObjectIndex) + " 0 obj << /Type /Pages ";
    if (ResourcesDictionary) {
        out += "/Resources " + Ref(ResourcesDictionary->_GetObjectIndex());
    }
    out += "/Kids [ ";
    for (const auto& page : Pages) {
        out += Ref(page->_GetObjectIndex());
    }
    out += "] /Count " + FStr(static_cast<double>(Pages.size())) + " >> endobj" + kLF;
    return out;
}

void PDFDocumentPagesObject::_ClearReferences() {
    ResourcesDictionary.reset();
    Pages.clear();
}

QByteArray PDFContentStream::Head() const {
    return FStr(mObjectIndex) + " 0 obj << /Length " + FStr(static_cast<double>(Content.size())) + " >>" + kLF +
           "stream" + kLF;
}

QByteArray PDFContentStream::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    QByteArray out;
    out.reserve(Content.size() + 64);
    out += Head();
    out += Content;
    out += Tail();
    return out;
}

qint64 PDFContentStream::_WritePDFCode(PDFWriteable& sink, qint64 byteOffset) {
    mByteOffset = byteOffset;
    const QByteArray head = Head();
    const QByteArray tail = Tail();
    sink.Write(head);
    sink.Write(Content);
    sink.Write(tail);
    return head.size() + Content.size() + tail.size();
}

// ---------------------------------------------------------------------------

void PDFXObject::_AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) {
    if (mObjectIndex <= 0 && !SubOverrideAddPDFObjects(objects)) {
        mObjectIndex = AppendSelf(objects);
    }
}

QByteArray PDFXObject::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    return GetPDFCode();
}

PDFImageXObject::PDFImageXObject(std::shared_ptr<PDFImage> image, int width, int height)
    : mImage(std::move(image)), mWidth(width), mHeight(height) {}

QByteArray PDFImageXObject::GetPDFCode() {
    if (!mImage) {
        throw NilObjectException(QStringLiteral("The image XObject has no image."));
    }
    const int format = mImage->ImageFormat();
    QByteArray filter;
    if (format == 1) {
        filter = "/Filter /DCTDecode ";
    } else if (format != 0) {
        throw PDFDocumentException(PDFStrings::kInvalidImageFormat().arg(QString::fromLatin1(FStr(format))), 9);
    }
    const int colorSpace = mImage->ColorSpace();
    if (colorSpace != 0 && colorSpace != 1) {
        throw PDFDocumentException(PDFStrings::kInvalidColorSpace().arg(QString::fromLatin1(FStr(colorSpace))), 11);
    }
    const QByteArray data = mImage->_ImageData();
    if (format == 0) {
        // Raw samples must fill the announced size exactly, or a reader would show
        // a shifted or truncated picture.
        const qint64 expected = qint64(std::max(mWidth, 0)) * std::max(mHeight, 0) * (colorSpace == 0 ? 3 : 4);
        if (data.size() != expected) {
            throw PDFDocumentException(PDFStrings::kInvalidImageData()
                                           .arg(data.size())
                                           .arg(mWidth)
                                           .arg(mHeight)
                                           .arg(colorSpace == 0 ? QStringLiteral("RGB") : QStringLiteral("CMYK"))
                                           .arg(expected),
                                       9);
        }
    }
    QByteArray out;
    out.reserve(data.size() + 200);
    out += FStr(mObjectIndex) + " 0 obj << /Type /XObject /Subtype /Image ";
    out += "/Width " + FStr(mWidth) + ' ' + "/Height " + FStr(mHeight) + ' ';
    out += QByteArray("/ColorSpace /") + (colorSpace == 0 ? "DeviceRGB" : "DeviceCMYK") + " /BitsPerComponent 8 ";
    out += filter;
    out += "/Length " + FStr(static_cast<double>(data.size())) + ' ' + ">>" + kLF + "stream" + kLF;
    out += data;
    out += QByteArrayLiteral("\nendstream\nendobj\n");
    return out;
}

void PDFImageXObject::ClearReferences() {
    if (mImage) {
        mImage->_ClearReferences();
        mImage.reset();
    }
}

bool PDFImageXObject::DoesMatch(const PDFXObject& other) const {
    const auto* o = dynamic_cast<const PDFImageXObject*>(&other);
    if (!o || o->mWidth != mWidth || o->mHeight != mHeight) {
        return false;
    }
    if (!mImage || !o->mImage) {
        return !mImage && !o->mImage;
    }
    return mImage->_Matches(*o->mImage);
}

// ---------------------------------------------------------------------------

std::shared_ptr<PDFFont> PDFResourcesDictionary::FindFont(const QString& key) const {
    for (const auto& [k, font] : Fonts) {
        if (k == key) {
            return font;
        }
    }
    return {};
}

int PDFResourcesDictionary::RegisterImage(PDFObjectArray& objects, const std::shared_ptr<PDFImage>& image, int width,
                                          int height) {
    auto candidate = std::make_shared<PDFImageXObject>(image, width, height);
    for (size_t i = 0; i < XObjects.size(); ++i) {
        if (candidate->Matches(*XObjects[i])) {
            return static_cast<int>(i);
        }
    }
    candidate->_AddObjects(objects, nullptr);
    XObjects.push_back(candidate);
    return static_cast<int>(XObjects.size()) - 1;
}

QByteArray PDFResourcesDictionary::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    QByteArray out = FStr(mObjectIndex) + " 0 obj << /ProcSet [ /PDF /Text /ImageB /ImageC /ImageI ] ";
    if (!XObjects.empty()) {
        out += "/XObject << ";
        for (size_t i = 0; i < XObjects.size(); ++i) {
            out += "/XObj" + FStr(static_cast<double>(i)) + ' ' + Ref(XObjects[i]->_GetObjectIndex());
        }
        out += ">> ";
    }
    if (!Fonts.empty()) {
        out += "/Font << ";
        std::vector<const PDFFont*> written;
        for (const auto& entry : Fonts) {
            const PDFFont* font = entry.second.get();
            if (std::find(written.begin(), written.end(), font) != written.end()) {
                continue; // several keys may lead to one face
            }
            written.push_back(font);
            out += '/' + font->ResourceName() + ' ' + Ref(font->_GetObjectIndex());
        }
        out += ">> ";
    }
    out += QByteArray(">> endobj") + kLF;
    return out;
}

void PDFResourcesDictionary::_ClearReferences() {
    Fonts.clear();
    XObjects.clear();
    FontCache.reset();
}

// ---------------------------------------------------------------------------

PDFPage::PDFPage(double width, double height, int left, int right, int top, int bottom) {
    VisibleWidth = static_cast<int>(std::lround(width));
    VisibleHeight = static_cast<int>(std::lround(height));
    SetMarginLeft(left);
    SetMarginRight(right);
    SetMarginTop(top);
    SetMarginBottom(bottom);
}

void PDFPage::Append(std::shared_ptr<PDFPageContentObject> content) {
    if (!content) {
        throw NilObjectException(QStringLiteral("A page cannot hold a missing content object."));
    }
    mContents.push_back(std::move(content));
}

void PDFPage::Remove(const std::shared_ptr<PDFPageContentObject>& content) {
    EraseFirst(mContents, content);
}

void PDFPage::Remove(int index) {
    CheckIndex(mContents, index);
    mContents.erase(mContents.begin() + index);
}

std::shared_ptr<PDFPageContentObject> PDFPage::Item(int index) const {
    CheckIndex(mContents, index);
    return mContents[static_cast<size_t>(index)];
}

void PDFPage::SetMarginLeft(int value) {
    VisibleWidth += mMarginLeft - value;
    mMarginLeft = value;
}

void PDFPage::SetMarginRight(int value) {
    VisibleWidth += mMarginRight - value;
    mMarginRight = value;
}

void PDFPage::SetMarginTop(int value) {
    VisibleHeight += mMarginTop - value;
    mMarginTop = value;
}

void PDFPage::SetMarginBottom(int value) {
    VisibleHeight += mMarginBottom - value;
    mMarginBottom = value;
}

void PDFPage::_AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage* settings) {
    if (AlreadyAdded) {
        return;
    }
    if (!settings) {
        throw NilObjectException(QStringLiteral("A page needs the settings of the write."));
    }
    AlreadyAdded = true;
    mParentPagesObject = settings->PagesObject;
    if (settings->ResourcesObject) {
        mResourcesObject = settings->ResourcesObject;
    } else {
        mResourcesObject = std::make_shared<PDFResourcesDictionary>();
        mResourcesObject->FontCache = settings->FontCache;
        mResourcesObject->_AddObjects(objects, nullptr);
    }
    for (const auto& content : mContents) {
        content->_AddObjects(objects, *mResourcesObject, settings->EmbedFonts);
    }
    mContentsObject = std::make_shared<PDFContentStream>();
    mContentsObject->_AddObjects(objects, nullptr);

    QByteArray code;
    mSheet = settings->Sheet;
    if (mSheet && (mSheet->width <= 0 || mSheet->height <= 0 || mSheet->areaWidth <= 0 || mSheet->areaHeight <= 0 ||
                   PhysicalWidth() <= 0 || PhysicalHeight() <= 0)) {
        // No sheet to fit into: the page stays its own size.
        mSheet.reset();
    }
    if (mSheet) {
        // The whole page scaled into the sheet's area and centred there.
        const PDFSheet& sheet = *mSheet;
        const double scale = std::min(sheet.areaWidth / PhysicalWidth(), sheet.areaHeight / PhysicalHeight());
        const double left = sheet.areaLeft + (sheet.areaWidth - PhysicalWidth() * scale) / 2;
        const double bottom =
            sheet.height - sheet.areaTop - sheet.areaHeight + (sheet.areaHeight - PhysicalHeight() * scale) / 2;
        code += FStr(scale, 6) + " 0 0 " + FStr(scale, 6) + ' ' + FStr(left) + ' ' + FStr(bottom) + " cm" + kLF;
    }
    if (mMarginLeft != 0 || mMarginBottom != 0) {
        code += "1 0 0 1 " + FStr(mMarginLeft) + ' ' + FStr(mMarginBottom) + " cm" + kLF;
    }
    if (VisibleWidth != PhysicalWidth() || VisibleHeight != PhysicalHeight()) {
        code += "0 0 " + FStr(VisibleWidth) + ' ' + FStr(VisibleHeight) + " re W n" + kLF;
    }
    PDFGraphicsState state;
    for (const auto& content : mContents) {
        content->_AppendPDFCode(code, mResourcesObject->XObjects, VisibleHeight, state);
    }
    mContentsObject->Content = code;
    mObjectIndex = AppendSelf(objects);
}

QByteArray PDFPage::_GetPDFCode(qint64 byteOffset) {
    AlreadyAdded = false;
    mByteOffset = byteOffset;
    if (!mParentPagesObject || !mContentsObject || !mResourcesObject) {
        throw NilObjectException(QStringLiteral("The page was not added to this write."));
    }
    return FStr(mObjectIndex) + " 0 obj " + "<< /Type /Page " + "/Parent " +
           Ref(mParentPagesObject->_GetObjectIndex()) + "/MediaBox [ 0 0 " +
           FStr(mSheet ? mSheet->width : PhysicalWidth()) + ' ' + FStr(mSheet ? mSheet->height : PhysicalHeight()) +
           " ] " + "/Contents " + Ref(mContentsObject->_GetObjectIndex()) + "/Resources " +
           Ref(mResourcesObject->_GetObjectIndex()) + ">> " + "endobj" + kLF;
}

void PDFPage::_ResetWriteState() {
    AlreadyAdded = false;
    mSheet.reset();
    mContentsObject.reset();
    mParentPagesObject.reset();
    mResourcesObject.reset();
}

void PDFPage::_ClearReferences() {
    _ResetWriteState();
    mContents.clear();
}

// ---------------------------------------------------------------------------

PDFDocumentOutlineNode::PDFDocumentOutlineNode(QString title, std::shared_ptr<PDFPage> targetPage)
    : Title(std::move(title)), TargetPage(std::move(targetPage)) {}

void PDFDocumentOutlineNode::Append(std::shared_ptr<PDFDocumentOutlineNode> node) {
    if (!node) {
        throw NilObjectException(QStringLiteral("An outline item cannot be missing."));
    }
    mChildren.push_back(std::move(node));
}

void PDFDocumentOutlineNode::Insert(int position, std::shared_ptr<PDFDocumentOutlineNode> node) {
    CheckIndex(mChildren, position, true);
    if (!node) {
        throw NilObjectException(QStringLiteral("An outline item cannot be missing."));
    }
    mChildren.insert(mChildren.begin() + position, std::move(node));
}

void PDFDocumentOutlineNode::Remove(const std::shared_ptr<PDFDocumentOutlineNode>& node) {
    EraseFirst(mChildren, node);
}

void PDFDocumentOutlineNode::Remove(int position) {
    CheckIndex(mChildren, position);
    mChildren.erase(mChildren.begin() + position);
}

std::shared_ptr<PDFDocumentOutlineNode> PDFDocumentOutlineNode::Child(int position) const {
    CheckIndex(mChildren, position);
    return mChildren[static_cast<size_t>(position)];
}

void PDFDocumentOutlineNode::_AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) {
    mObjectIndex = AppendSelf(objects);
    auto self = std::static_pointer_cast<PDFDocumentOutlineNode>(shared_from_this());
    if (!mHasParent) {
        mTopLevelNode = std::make_shared<PDFDocumentOutlineNode>(Title, TargetPage);
        mTopLevelNode->mParent = self;
        mTopLevelNode->mHasParent = true;
        mTopLevelNode->mChildren = mChildren;
        mTopLevelNode->_AddObjects(objects, nullptr);
        return;
    }
    std::shared_ptr<PDFDocumentOutlineNode> previous;
    for (const auto& child : mChildren) {
        child->mParent = self;
        child->mHasParent = true;
        child->mPrevSibling = previous;
        child->mNextSibling.reset();
        if (previous) {
            previous->mNextSibling = child;
        }
        child->_AddObjects(objects, nullptr);
        previous = child;
        Thread::Yield();
    }
}

QByteArray PDFDocumentOutlineNode::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    if (!PositionOnPage) {
        PositionOnPage = PDFVector(0, 0);
    }
    return mHasParent ? AppendPDFCodeAsChildNode() : AppendPDFCodeAsRootNode();
}

QByteArray PDFDocumentOutlineNode::AppendPDFCodeAsRootNode() const {
    if (!mTopLevelNode) {
        throw NilObjectException(QStringLiteral("The outline was not added to this write."));
    }
    const int top = mTopLevelNode->_GetObjectIndex();
    return FStr(mObjectIndex) + " 0 obj" + kLF + "<< /Type /Outlines " + "/First " + Ref(top) + "/Last " + Ref(top) +
           ">>" + kLF + "endobj" + kLF;
}

QByteArray PDFDocumentOutlineNode::AppendPDFCodeAsChildNode() const {
    QByteArray out = FStr(mObjectIndex) + " 0 obj" + kLF + "<< /Title (" + PDFUtil::EncodeStringForPDF(Title) + ") ";
    const auto parent = mParent.lock();
    if (!parent) {
        throw NilObjectException(QStringLiteral("The outline item lost its parent."));
    }
    out += "/Parent " + Ref(parent->_GetObjectIndex());
    if (const auto prev = mPrevSibling.lock()) {
        out += "/Prev " + Ref(prev->_GetObjectIndex());
    }
    if (const auto next = mNextSibling.lock()) {
        out += "/Next " + Ref(next->_GetObjectIndex());
    }
    if (!mChildren.empty()) {
        out += "/First " + Ref(mChildren.front()->_GetObjectIndex());
        out += "/Last " + Ref(mChildren.back()->_GetObjectIndex());
        out += "/Count " + FStr(-static_cast<double>(mChildren.size())) + ' ';
    }
    if (TargetPage) {
        const PDFVector pos = PositionOnPage.value_or(PDFVector(0, 0));
        out += "/Dest [ " + FStr(TargetPage->_GetObjectIndex()) + " 0 R /XYZ " + FStr(pos.X) + ' ' +
               FStr(TargetPage->PhysicalHeight() - pos.Y) + " 0 ]";
    }
    out += QByteArray(">>") + kLF + "endobj" + kLF;
    return out;
}

void PDFDocumentOutlineNode::_ClearReferences() {
    mChildren.clear();
    mNextSibling.reset();
    mPrevSibling.reset();
    mParent.reset();
    mHasParent = false;
    mTopLevelNode.reset();
}

// ---------------------------------------------------------------------------

PDFDocument::PDFDocument() : Outline(std::make_shared<PDFDocumentOutlineNode>()) {}

void PDFDocument::AppendPage(std::shared_ptr<PDFPage> page) {
    InsertPage(PageCount(), std::move(page));
}

void PDFDocument::InsertPage(int index, std::shared_ptr<PDFPage> page) {
    CheckIndex(mPages, index, true);
    if (!page) {
        throw NilObjectException(QStringLiteral("A document cannot hold a missing page."));
    }
    if (PageIndex(page) >= 0) {
        // The page tree would list it twice, which readers reject.
        throw InvalidArgumentException(QStringLiteral("The page is already part of the document."));
    }
    mPages.insert(mPages.begin() + index, std::move(page));
}

void PDFDocument::RemovePage(int index) {
    CheckIndex(mPages, index);
    mPages.erase(mPages.begin() + index);
}

void PDFDocument::RemovePage(const std::shared_ptr<PDFPage>& page) {
    const int index = PageIndex(page);
    if (index >= 0) {
        RemovePage(index);
    }
}

std::shared_ptr<PDFPage> PDFDocument::Page(int index) const {
    CheckIndex(mPages, index);
    return mPages[static_cast<size_t>(index)];
}

int PDFDocument::PageIndex(const std::shared_ptr<PDFPage>& page) const {
    const auto it = std::find(mPages.begin(), mPages.end(), page);
    return it == mPages.end() ? -1 : static_cast<int>(it - mPages.begin());
}

void PDFDocument::AppendPages(const std::vector<std::shared_ptr<PDFPage>>& pages) {
    for (const auto& page : pages) {
        AppendPage(page);
        Thread::Yield();
    }
}

bool PDFDocument::SavePDF(const QString& path) {
    PDFDocumentWriter writer;
    writer.SourceDocument = this;
    return writer.WriteToFile(path);
}

QByteArray PDFDocument::GeneratePDFCode() {
    PDFDocumentWriter writer;
    writer.SourceDocument = this;
    QByteArray out;
    if (!writer.WriteToString(out)) {
        return {};
    }
    return out;
}

// ---------------------------------------------------------------------------

PDFDocumentInfoObject::PDFDocumentInfoObject(const PDFDocument* document) {
    if (!document) {
        return;
    }
    mDocumentTitle = document->Title;
    mDocumentAuthor = document->Author;
    mDocumentSubject = document->Subject;
    mDocumentKeywords = document->Keywords;
    mDocumentCreator = document->CreatorApp;
    mDocumentProducer = document->ProducerApp.isEmpty() ? document->CreatorApp : document->ProducerApp;
}

QByteArray PDFDocumentInfoObject::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    const QByteArray stamp = Clock::NowDateTime().toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    QByteArray out =
        FStr(mObjectIndex) + " 0 obj << " + "/CreationDate (D:" + stamp + ") " + "/ModDate (D:" + stamp + ") ";
    const std::pair<const char*, const QString*> entries[] = {
        {"/Title (", &mDocumentTitle},       {"/Author (", &mDocumentAuthor},   {"/Subject (", &mDocumentSubject},
        {"/Keywords (", &mDocumentKeywords}, {"/Creator (", &mDocumentCreator}, {"/Producer (", &mDocumentProducer}};
    for (const auto& [key, value] : entries) {
        if (!value->isEmpty()) {
            out += key + PDFUtil::EncodeStringForPDF(*value) + ") ";
        }
    }
    out += QByteArray(">> endobj") + kLF;
    return out;
}

// ---------------------------------------------------------------------------

QByteArray PDFDocumentHeader::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    return QByteArray("%PDF-1.5\n%\x82\x9D\xF3\xC7\n", 15);
}

QByteArray PDFDocumentCatalogObject::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    if (!PagesObject) {
        throw NilObjectException(QStringLiteral("The catalog has no page tree."));
    }
    QByteArray out =
        FStr(mObjectIndex) + " 0 obj << " + "/Type /Catalog " + "/Pages " + Ref(PagesObject->_GetObjectIndex());
    if (OutlinesObject) {
        out += "/Outlines " + Ref(OutlinesObject->_GetObjectIndex());
    }
    out += QByteArray(">> endobj") + kLF;
    return out;
}

void PDFDocumentCatalogObject::_ClearReferences() {
    OutlinesObject.reset();
    PagesObject.reset();
}

QByteArray PDFDocumentCrossReferenceTable::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    mDocumentObjectCount = 0;
    if (!ObjectArray) {
        throw NilObjectException(QStringLiteral("The cross-reference table has no objects."));
    }
    QByteArray entries;
    entries.reserve(static_cast<qsizetype>(ObjectArray->size() + 1) * 20);
    entries += QByteArrayLiteral("0000000000 65535 f \n");
    for (const auto& object : *ObjectArray) {
        if (object->_GetObjectIndex() == -1) {
            continue;
        }
        entries += QByteArray::number(object->_GetByteOffset()).rightJustified(10, '0') + " 00000 n " + kLF;
        ++mDocumentObjectCount;
    }
    return "xref" + QByteArray(1, kLF) + "0 " + FStr(mDocumentObjectCount + 1) + kLF + entries;
}

QByteArray PDFDocumentFooter::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    if (!XrefTable || !DocumentInfoObject || !DocumentCatalogObject) {
        throw NilObjectException(QStringLiteral("The trailer is missing its objects."));
    }
    return "trailer" + QByteArray(1, kLF) + "<< " + "/Size " + FStr(XrefTable->GetDocumentObjectCount() + 1) + " " +
           "/Root " + Ref(DocumentCatalogObject->_GetObjectIndex()) + "/Info " +
           Ref(DocumentInfoObject->_GetObjectIndex()) + ">>" + kLF + "startxref" + kLF +
           QByteArray::number(XrefTable->_GetByteOffset()) + kLF + "%%EOF";
}

void PDFDocumentFooter::_ClearReferences() {
    DocumentCatalogObject.reset();
    DocumentInfoObject.reset();
    XrefTable.reset();
}
