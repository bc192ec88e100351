#include "report/model/RptShapes.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "common/Paths.h"
#include "report/model/RptServices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_SERIAL(CRptCheck, CRptCtrlObj, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptOption, CRptCtrlObj, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptLine, CRptCtrlObj, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptRect, CRptCtrlObj, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptEllipse, CRptCtrlObj, RPT_SERIAL_SCHEMA)
IMPLEMENT_SERIAL(CRptImage, CRptCtrlObj, RPT_SERIAL_SCHEMA)

namespace
{
// The oldest schema whose pictures store a column binding.
constexpr UINT kSchemaImageField = 31;

// Templates written on the original system name folders with "\"; ours
// with "/". Both separate folders here.
int LastSeparator(const CString& strPath)
{
    return std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
}

// The folder of a path up to and including its last separator; empty when
// the path has none.
CString FolderOf(const CString& strPath)
{
    return strPath.Left(LastSeparator(strPath) + 1);
}

// The folder of the file an archive reads or writes; empty for memory.
CString ArchiveFolder(CArchive& ar)
{
    CFile* pFile = ar.GetFile();
    return pFile ? FolderOf(pFile->GetFilePath()) : CString();
}
} // namespace

void CRptCheck::Serialize(CArchive& ar)
{
    CRptCtrlObj::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nDataSrcType << m_nDataSrc << m_strField;
    else
        ar >> m_nDataSrcType >> m_nDataSrc >> m_strField;
}

void CRptOption::Serialize(CArchive& ar)
{
    CRptCtrlObj::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nDataSrcType << m_nDataSrc << m_nValue << m_strField;
    else
        ar >> m_nDataSrcType >> m_nDataSrc >> m_nValue >> m_strField;
}

CRptLine::CRptLine()
{
    m_nFrameType = 1;
}

void CRptLine::Serialize(CArchive& ar)
{
    CRptCtrlObj::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nType;
    else
        ar >> m_nType;
}

CRptRect::CRptRect()
{
    m_nFrameType = 1;
}

void CRptImage::Serialize(CArchive& ar)
{
    CRptCtrlObj::Serialize(ar);
    if (ar.IsStoring())
    {
        StoreImageBesideTemplate(ArchiveFolder(ar));
        ar << m_strImageFile << m_strField << m_nDataSrcType << m_nDataSrc;
        return;
    }
    UINT nSchema = GetStoredSchema(ar);
    ar >> m_strImageFile;
    if (nSchema >= kSchemaImageField) ar >> m_strField >> m_nDataSrcType >> m_nDataSrc;
    m_strTemplateFolder = ArchiveFolder(ar);
    if (!m_strImageFile.IsEmpty()) LoadImageFile(ResolveImagePath());
}

CString CRptImage::ResolveImagePath() const
{
    if (LastSeparator(m_strImageFile) >= 0) return m_strImageFile;
    CString strFolder = m_strTemplateFolder.IsEmpty() ? GetProgramFolder() : m_strTemplateFolder;
    return strFolder + m_strImageFile;
}

BOOL CRptImage::LoadImageFile(const CString& strPath)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(strPath.str());
    // A missing file goes on to the picture's own loader, which reports it;
    // anything that is there but is no regular file, or is too large, is
    // refused without being opened.
    if (fs::exists(path, ec))
    {
        if (!fs::is_regular_file(path, ec) ||
            static_cast<long long>(fs::file_size(path, ec)) > kRptMaxPictureBytes || ec)
        {
            m_Picture.Free();
            return FALSE;
        }
    }
    return m_Picture.Load(strPath);
}

void CRptImage::StoreImageBesideTemplate(const CString& strTemplateFolder)
{
    int nSep = LastSeparator(m_strImageFile);
    if (strTemplateFolder.IsEmpty() || nSep < 0) return;
    CString strBare = m_strImageFile.Mid(nSep + 1);
    if (FolderOf(m_strImageFile) != strTemplateFolder)
    {
        namespace fs = std::filesystem;
        fs::path source(m_strImageFile.str());
        fs::path target((strTemplateFolder + strBare).str());
        std::error_code ec;
        // The same file reached by two spellings of one folder is left alone.
        bool bSame = fs::exists(target, ec) && fs::equivalent(source, target, ec);
        if (!bSame && !fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec))
        {
            CString strMessage;
            strMessage.Format(RptTranslateText("图像文件%s未能拷贝到%s中!").GetString(),
                              m_strImageFile.GetString(),
                              (strTemplateFolder + strBare).GetString());
            AfxMessageBox(strMessage);
        }
    }
    m_strImageFile = strBare;
}
