// The report objects that draw no text: check boxes, option buttons, lines,
// rectangles, ellipses and pictures. Each adds its own record after the
// shared base record; check boxes and option buttons carry a column binding
// that is stored and edited, and a picture comes from a file kept beside the
// template or from a column of raw bytes.
#pragma once

#include "report/model/RptCtrlObj.h"

class CRptCheck : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptCheck)
public:
    CRptCheck() = default;

    // Base record, data source type, data source, field.
    void Serialize(CArchive& ar) override;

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
    void Serialize(CArchive& ar) override;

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
    void StoreImageBesideTemplate(const CString& strTemplateFolder);
};
