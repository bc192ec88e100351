#include "report/model/Report.h"

#include "account/CreateMDB.h"
#include "common/DateText.h"
#include "common/RptParameter.h"
#include "common/app/DBWinApp.h"
#include "platform/base/Archive.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "report/model/RptArchiveIO.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptEdit.h"
#include "report/model/RptPrompter.h"
#include "report/model/RptServices.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"

IMPLEMENT_SERIAL(CReport, CObject, RPT_SERIAL_SCHEMA)

namespace
{
// The version field written into every template; older files (31) lack the
// form name and the paper source.
constexpr int kFormatVersion = 32;

// A template's objects are created by their class names as it is read.
// Naming every kind here keeps each kind's code in every program that reads
// templates: the linker leaves out a kind that nothing else names (a print
// date field in a program that never makes one), and a template holding it
// could not be read.
bool RegisterObjectKinds()
{
    for (const CRuntimeClass* pClass :
         {RUNTIME_CLASS(CRptLabel), RUNTIME_CLASS(CRptEdit), RUNTIME_CLASS(CRptOptionGrp),
          RUNTIME_CLASS(CRptCheck), RUNTIME_CLASS(CRptOption), RUNTIME_CLASS(CRptLine),
          RUNTIME_CLASS(CRptRect), RUNTIME_CLASS(CRptEllipse), RUNTIME_CLASS(CRptImage),
          RUNTIME_CLASS(CRptDataSource), RUNTIME_CLASS(CSubDataSource),
          RUNTIME_CLASS(CRptParameter), RUNTIME_CLASS(CRptSection), RUNTIME_CLASS(CRptGroup),
          RUNTIME_CLASS(CRptSubBody)})
        AfxRegisterClass(pClass);
    return true;
}
} // namespace

// --- CRptDBSetting -----------------------------------------------------------

CRptDBSetting::CRptDBSetting()
    : m_strServerName("c:\\"), m_strDBName("Mirolan01.edb"), m_strDBType("ACCESS")
{
}

void CRptDBSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_strFirst << m_strServerName << m_strServerAcc << CString() << m_strDBName
           << m_strDBType;
        return;
    }
    CString strStoredPassword;
    ar >> m_strFirst >> m_strServerName >> m_strServerAcc >> strStoredPassword >> m_strDBName >>
        m_strDBType;
}

int CRptDBSetting::OpenDB()
{
    // A template that names no database (a new one made without the main
    // program's connection values) is told which property to fill in,
    // rather than that an empty name failed to open.
    CString strName = m_strDBName;
    if (strName.Trim().IsEmpty())
    {
        m_pConnection.reset();
        AfxMessageBox(RptTranslateText("The template names no database: fill in the Database "
                                       "property of the report (click the paper outside the "
                                       "bands), then connect again."),
                      MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CWaitCursor wait;
    CDBWinApp* pApp = GetDBApp();
    // The template names the database and its own credentials; no employee
    // logs in, so an account with an employee table opens as well. A failure
    // is told once, below; the provider's text goes to the log only.
    CCreateMDB opener;
    if (pApp && opener.Connect(pApp->GetDatabase(), m_strServerName, m_strServerAcc, m_strServerPwd,
                               m_strDBName, m_strDBType, FALSE))
    {
        m_pConnection = pApp->GetConnection();
        return 1;
    }
    m_pConnection.reset();
    CString strMessage;
    strMessage.Format(RptTranslateText("FAIL To Open DB %s!"), m_strDBName.GetString());
    AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// --- CReport -----------------------------------------------------------------

CReport::CReport()
    : m_RptHeader(RptTranslateText("Report Header"), this),
      m_RptFooter(RptTranslateText("Report Footer"), this),
      m_PageHeader(RptTranslateText("Page Header"), this),
      m_PageFooter(RptTranslateText("Page Footer"), this),
      m_TopMainBody(RptTranslateText("Top Main Body"), this),
      m_BottomMainBody(RptTranslateText("Bottom Main Body"), this), m_strFormName("A4")
{
}

CReport::~CReport()
{
    // The sub-bodies go first, then the bands with their objects; the
    // data-source array only points into the bands.
    m_SubBodies.clear();
    m_DataSources.clear();
}

void CReport::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << kFormatVersion << m_nRptHeaderVisible << m_nRptFooterVisible << m_nPageHeaderVisible
           << m_nPageFooterVisible << m_nTopMainBodyVisible << m_nBottomMainBodyVisible
           << m_nMapMode << m_nOrientation << m_nPaperSize << m_nPaperLength << m_nPaperWidth
           << m_nLeftMargin << m_nTopMargin << m_nRightMargin << m_nBottomMargin << m_strFormName
           << m_nPaperSource;
    }
    else
    {
        static const bool bKinds = RegisterObjectKinds();
        (void)bKinds;
        int nVersion = 0;
        ar >> nVersion >> m_nRptHeaderVisible >> m_nRptFooterVisible >> m_nPageHeaderVisible >>
            m_nPageFooterVisible >> m_nTopMainBodyVisible >> m_nBottomMainBodyVisible >>
            m_nMapMode >> m_nOrientation >> m_nPaperSize >> m_nPaperLength >> m_nPaperWidth >>
            m_nLeftMargin >> m_nTopMargin >> m_nRightMargin >> m_nBottomMargin;
        if (nVersion >= kFormatVersion) ar >> m_strFormName >> m_nPaperSource;
        // Loading replaces the tree; the bands register their data sources
        // again as they load.
        m_SubBodies.clear();
        m_DataSources.clear();
    }

    m_DBSetting.Serialize(ar);
    m_RptHeader.Serialize(ar);
    m_RptFooter.Serialize(ar);
    m_PageHeader.Serialize(ar);
    m_PageFooter.Serialize(ar);
    m_TopMainBody.Serialize(ar);
    m_BottomMainBody.Serialize(ar);

    if (ar.IsStoring())
        RptArchiveIO::WriteList(ar, m_SubBodies);
    else
        RptArchiveIO::ReadList(ar, RUNTIME_CLASS(CRptSubBody), m_SubBodies,
                               [this](CRptSubBody& subBody) { subBody.SetOwner(this); });
}

CRptDataSource* CReport::GetDataSource(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetDataSourceCount()) return nullptr;
    return m_DataSources[static_cast<size_t>(nIndex)];
}

CRptSubBody* CReport::AppendSubBody(std::unique_ptr<CRptSubBody> pSubBody)
{
    pSubBody->SetOwner(this);
    m_SubBodies.push_back(std::move(pSubBody));
    return m_SubBodies.back().get();
}

void CReport::SetMargins(int nLeft, int nTop, int nRight, int nBottom)
{
    m_nLeftMargin = nLeft;
    m_nTopMargin = nTop;
    m_nRightMargin = nRight;
    m_nBottomMargin = nBottom;
}

int CReport::Prepare()
{
    if (!m_DBSetting.OpenDB()) return 0;
    return ResolveParameters();
}

void CReport::SetConnection(const ConnectionPtr& pConnection)
{
    m_DBSetting.SetConnection(pConnection);
    for (CRptDataSource* pSource : m_DataSources)
        pSource->SetConnection(pConnection);
}

void CReport::SetSubBodyFilter(int nIndex, const CString& strFilter)
{
    if (nIndex < 0 || nIndex >= GetSubBodyCount()) return;
    m_SubBodies[static_cast<size_t>(nIndex)]->GetDataSource()->SetFilter(strFilter);
}

void CReport::SetSubBodyOrder(int nIndex, const CString& strOrder)
{
    if (nIndex < 0 || nIndex >= GetSubBodyCount()) return;
    m_SubBodies[static_cast<size_t>(nIndex)]->GetDataSource()->SetOrder(strOrder);
}

namespace
{
CString TokenText(const CString& strKind, const CString& strPrompt, const CString& strName)
{
    CString strToken;
    strToken.Format("{%s:%s:%s}", strKind.GetString(), strPrompt.GetString(), strName.GetString());
    return strToken;
}

// Asks for a sub data source's parameter with the prompt its kind (lower
// case) calls for; false when the user cancelled.
bool AskSubParameter(IRptPrompter* pPrompter, const CString& strKind, const CString& strPrompt,
                     CString& strValue)
{
    if (!pPrompter) return false;
    if (strKind == "date") return pPrompter->PromptDate(strPrompt, strValue);
    if (strKind == "yearmonth" || strKind == "yearmonthbegin" || strKind == "yearmonthend")
    {
        int nYear = 0;
        int nMonth = 0;
        if (!pPrompter->PromptYearMonth(strPrompt, nYear, nMonth)) return false;
        strValue.Format("%04d%02d", nYear, nMonth);
        return true;
    }
    if (strKind == "year" || strKind == "yearbegin" || strKind == "yearend")
    {
        int nYear = 0;
        if (!pPrompter->PromptYear(strPrompt, nYear)) return false;
        strValue.Format("%04d", nYear);
        return true;
    }
    return pPrompter->PromptText(strPrompt, strValue);
}

// The value as the replacement takes it: a year-month or a year becomes
// the first or last day its kind (lower case) names.
CString ConvertSubParameter(const CString& strKind, const CString& strValue)
{
    if (strKind == "yearmonthbegin") return YearMonthBeginText(strValue);
    if (strKind == "yearmonthend") return YearMonthEndText(strValue);
    if (strKind == "yearbegin") return YearBeginText(strValue);
    if (strKind == "yearend") return YearEndText(strValue);
    return strValue;
}

} // namespace

int CReport::ResolveParameters()
{
    IRptPrompter* pPrompter = GetRptPrompter();
    const ConnectionPtr& pConnection = m_DBSetting.GetConnection();

    for (CRptDataSource* pSource : m_DataSources)
    {
        pSource->SetConnection(pConnection);
        const CString strDesigned = pSource->GetSQL();
        CStringArray kinds, prompts, names;
        ParseRptParameters(strDesigned, kinds, prompts, names);
        // Every token is replaced in one pass once all are answered: a
        // value is never read again for tokens. Of a token asked twice the
        // first answer counts; a cancelled prompt leaves the token.
        RptParameterValues values;
        bool bRefused = false;
        for (INT_PTR i = 0; i < kinds.GetSize() && !bRefused; ++i)
        {
            CString strValue;
            if (!pPrompter || !pPrompter->PromptText(prompts[i], strValue)) continue;
            RptParameterValue value{TokenText(kinds[i], prompts[i], names[i]), CString()};
            bRefused = !FormatRptParameter(kinds[i], strValue, value.strReplacement);
            values.push_back(value);
        }
        const CString strSql = SubstituteRptParameters(strDesigned, values);
        if (bRefused)
        {
            pSource->GetRecordset().Close();
            continue;
        }
        pSource->SetSQL(strSql);
        pSource->Open();
        pSource->SetSQL(strDesigned);
    }

    CRptDataSource* pLinkSource = nullptr;
    for (CRptDataSource* pSource : m_DataSources)
    {
        CString strLower = pSource->GetSQL();
        strLower.MakeLower();
        if (strLower.Find("userinfo") < 0)
        {
            pLinkSource = pSource;
            break;
        }
    }

    for (size_t j = 0; j < m_SubBodies.size(); ++j)
    {
        CRptSubBody& subBody = *m_SubBodies[j];
        subBody.SetWidth(m_nBandWidth);
        CSubDataSource& source = *subBody.GetDataSource();
        source.SetConnection(pConnection);
        source.m_nKind = 1;
        source.m_nNumber = static_cast<int>(j);

        if (pLinkSource)
        {
            CString strKey;
            if (source.m_strMainKeyField.IsEmpty())
                AfxMessageBox(
                    RptTranslateText("子体中的'与主表的连接字段'及'主表关键字段'不能为空!"));
            else
                pLinkSource->GetRecordset().GetFieldValue(source.m_strMainKeyField, strKey, "",
                                                          TRUE);
            source.SetKeyValue(strKey);
        }

        const CString strDesigned = source.GetSQL();
        CStringArray kinds, prompts, names;
        ParseRptParameters(strDesigned, kinds, prompts, names);
        std::vector<CString> values;
        RptParameterValues replacements;
        for (INT_PTR i = 0; i < kinds.GetSize(); ++i)
        {
            CString strKind = kinds[i];
            strKind.MakeLower();
            CString strValue;
            bool bFound = false;
            for (INT_PTR k = 0; k < i && !bFound; ++k)
            {
                if (names[k] != names[i]) continue;
                strValue = values[static_cast<size_t>(k)];
                bFound = true;
            }
            bool bConfirmed = bFound || AskSubParameter(pPrompter, strKind, prompts[i], strValue);
            if (!bConfirmed) strValue.Empty();
            values.push_back(strValue);
            if (!bConfirmed) return 0;
            RptParameterValue replacement{TokenText(kinds[i], prompts[i], names[i]), CString()};
            if (!FormatRptParameter(kinds[i], ConvertSubParameter(strKind, strValue),
                                    replacement.strReplacement))
                return 0;
            replacements.push_back(replacement);
        }
        const CString strSql = SubstituteRptParameters(strDesigned, replacements);
        source.m_ParamKinds.assign(kinds.GetData(), kinds.GetData() + kinds.GetSize());
        source.m_ParamPrompts.assign(prompts.GetData(), prompts.GetData() + prompts.GetSize());
        source.m_ParamNames.assign(names.GetData(), names.GetData() + names.GetSize());
        source.m_ParamValues = values;

        source.SetSQL(strSql);
        int nOpened = source.Open();
        source.SetSQL(strDesigned);
        if (!nOpened) return 0;
    }
    return 1;
}
