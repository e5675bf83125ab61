#pragma once
// The messages of the PDF classes' PDFDocumentException: they reach the user
// through the writer's error string and its listener (the save progress window).

#include "runtime/Localization.h"

namespace PDFStrings {
// Fonts.
//: Why a PDF report could not be made; %1: the font's name.
QV_LOCALIZED(kCouldNotFindFont, "PDFStrings", "Could not find font \"%1.\"")
//: Why a PDF report could not be made; %1: the font's name.
QV_LOCALIZED(kNoUsableEncodingTable, "PDFStrings", "Could not find a usable encoding table for font %1.")
//: Why a PDF report could not be made; %1: the font table's four-letter tag, %2: the font's name.
QV_LOCALIZED(kTableMissing, "PDFStrings", "'%1' table missing from font \"%2.\"")
//: Why a PDF report could not be made; %1: the font table's four-letter tag, %2: the font's name.
QV_LOCALIZED(kTableTooShort, "PDFStrings", "'%1' table of font \"%2\" is too short.")
//: Why a PDF report could not be made; %1: the font's name.
QV_LOCALIZED(kZeroUnitsPerEm, "PDFStrings", "Font \"%1\" gives 0 units per em.")
//: Why a PDF report could not be made; %1: the font's name.
QV_LOCALIZED(kFontFileNotFound, "PDFStrings", "Could not find font file for font \"%1\".")
//: Why a PDF report could not be made; %1: the font file's path.
QV_LOCALIZED(kUnknownFontFileFormat, "PDFStrings", "Unknown font file format. File: %1")
//: Why a PDF report could not be made; %1: the font's name, %2: the font file's path.
QV_LOCALIZED(kFontFileNotOpened, "PDFStrings", "Failed to open stream for font \"%1\" located at %2.")
//: Why a PDF report could not be made; %1: the font's name, %2: the font file's path.
QV_LOCALIZED(kFontFileNotRead, "PDFStrings", "Could not read the font file for font \"%1\" located at %2.")
//: Why a PDF report could not be made; %1: the font's name.
QV_LOCALIZED(kFontFileNotParsed, "PDFStrings", "Could not parse font file for font \"%1\".")
//: Why a PDF report could not be made; %1: the hexadecimal number found in the font file.
QV_LOCALIZED(kInvalidScalerType, "PDFStrings",
             "Invalid scaler type; expecting 0x74727565 or 0x00010000, but found 0x%1.")
//: Why a PDF report could not be made; %1: the font's name.
QV_LOCALIZED(kTableDirectoryTruncated, "PDFStrings", "The table directory of font \"%1\" is truncated.")
//: Why a PDF report could not be made; %1: the font table's four-letter tag, %2: the font's name.
QV_LOCALIZED(kRequiredTableMissing, "PDFStrings", "The required font table \"%1\" was not found for font \"%2\".")

// Images.
//: Why a PDF report could not be made; %1: the picture format's code.
QV_LOCALIZED(kInvalidImageFormat, "PDFStrings", "Invalid image format %1.")
//: Why a PDF report could not be made; %1: the colour space's code.
QV_LOCALIZED(kInvalidColorSpace, "PDFStrings", "Invalid colorspace %1.")
//: Why a PDF report could not be made; %1: bytes given, %2: width, %3: height, %4: the colour space, %5: bytes
//: expected.
QV_LOCALIZED(kInvalidImageData, "PDFStrings", "Invalid image data: %1 bytes for a %2 x %3 %4 image, expected %5.")
//: Why a PDF report could not be made; %1: the picture writer's reason.
QV_LOCALIZED(kNotEncodedAsJPEG, "PDFStrings", "The picture could not be encoded as JPEG: %1")
} // namespace PDFStrings
