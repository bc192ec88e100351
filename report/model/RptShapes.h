// The report objects that draw no text: check boxes, option buttons, lines,
// rectangles, ellipses and pictures. Each adds its own record after the
// shared base record; check boxes and option buttons carry a column binding
// that is stored and edited, and a picture comes from a file kept beside the
// template or from a column of raw bytes.
#pragma once

#include "platform/win/image/Picture.h"
#include "report/model/RptCtrlObj.h"

// The largest picture file or column value a template's picture reads.
inline constexpr long long kRptMaxPictureBytes = 32LL * 1024 * 1024;

class CRptCheck : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptCheck)
public:
    CRptCheck() = default;

    // Base record, data source type, data source, field.
    void Serialize(CArchive& ar) override;
    // The frame, then a square box in the middle of the object, ticked.
    int Draw(CRptDrawInfo* pInfo) override;

    CString m_strField;     // "Field", a column name
    int m_nDataSrcType = 0; // 0 main, 1 sub
    int m_nDataSrc = -1;
    int m_nChecked = 1; // not stored: the tick is always drawn
};

class CRptOption : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptOption)
public:
    CRptOption() = default;

    // Base record, data source type, data source, value, field.
    void Serialize(CArchive& ar) override;
    // The frame, then a round button in the middle of the object, with a
    // black dot of half its diameter when the value is 0.
    int Draw(CRptDrawInfo* pInfo) override;

    CString m_strField;
    int m_nDataSrcType = 0;
    int m_nDataSrc = -1;
    int m_nValue = 0; // 0 draws the option as chosen
};

class CRptLine : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptLine)
public:
    CRptLine();

    // Base record, type.
    void Serialize(CArchive& ar) override;
    // Keeps a horizontal line 20 high and a vertical one 20 wide (the longer
    // side becomes the line's length), then draws it along the top edge, the
    // left edge or the diagonal with the context's pen. Drawn in the design
    // view also when hidden.
    int Draw(CRptDrawInfo* pInfo) override;

    int m_nType = 0; // 0 horizontal, 1 vertical, 2 top-left to bottom-right
};

// A rectangle is its frame: it stores only the base record.
class CRptRect : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptRect)
public:
    CRptRect();
};

class CRptEllipse : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptEllipse)
public:
    CRptEllipse() = default;

    // The frame, then the ellipse over the rectangle.
    int Draw(CRptDrawInfo* pInfo) override;
};

class CRptImage : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptImage)
public:
    CRptImage() = default;

    // Base record, image file; then field, data source type and data source
    // (present in objects stored with schema 31 and later; older objects load
    // without a column binding).
    //
    // Writing into a file: a picture named with a folder other than the
    // template's is copied beside the template (a failed copy is reported in
    // a message box), and only its bare name is stored. Writing into memory
    // keeps the name. Reading remembers the folder of the template's file,
    // where a bare picture name is looked for.
    //
    // A non-empty picture name is loaded after reading: a bare name from the
    // template's folder (the program folder for a template read from
    // memory). Only a regular file of at most kRptMaxPictureBytes is read.
    void Serialize(CArchive& ar) override;
    // The frame, then the picture stretched into the object's rectangle
    // (moved by the context's picture offset), or a crossed placeholder when
    // there is none. Without an image file the picture is read from the
    // bound column first.
    int Draw(CRptDrawInfo* pInfo) override;
    // Loads the picture from the bound column of the current row: false
    // without a bound recordset or column name; an empty value frees the
    // picture, one over kRptMaxPictureBytes is not read (and frees it too).
    // Bytes that are no picture are reported. True after any attempt.
    bool LoadFromField(CRptDrawInfo* pInfo);
    // Loads the picture from a file by the rules above; false when refused
    // or not loaded.
    BOOL LoadImageFile(const CString& strPath);
    // The path a stored picture name stands for.
    CString ResolveImagePath() const;
    // Takes the path as the object's image file and loads its picture;
    // FALSE when it does not load.
    BOOL SetPictureFile(const CString& strPath)
    {
        m_strImageFile = strPath;
        return LoadImageFile(strPath);
    }

    CPicture& GetPicture() { return m_Picture; }

    CString m_strImageFile; // "Image File"
    int m_nEmbedMode = 1;   // not stored
    int m_nZoomMode = 0;    // not stored
    int m_nAlignMode = 0;   // not stored
    CString m_strField;     // "Field", the column of raw bytes holding the picture
    int m_nDataSrcType = 0;
    int m_nDataSrc = 0;

    // Run-time: the folder (with its trailing separator) of the template file
    // the object was read from; empty when it was read from memory.
    CString m_strTemplateFolder;

private:
    CPicture m_Picture;
    void StoreImageBesideTemplate(const CString& strTemplateFolder);
};
