// CReport: the root of a report template. It holds the template's own
// database settings, the six fixed bands, the sub-bodies and the page
// settings, and reads and writes the whole template as one archive record
// (the ".rpt" format: exactly the bytes CReport::Serialize writes, with no
// header and nothing after the root record).
//
// The main data sources are not stored: they are found while the fixed
// bands load, in band storage order and list order, and numbered by their
// place in that array.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptSection.h"

#include <memory>
#include <vector>

// The template's own connection settings, stored inside the report record.
//
// The server password is never written into a template (the field is
// written empty) and never taken from one: a template is a file that travels,
// and the running program's own connection serves printing.
class CRptDBSetting : public CObject
{
public:
    CRptDBSetting();

    // Six texts: the first text, server name, server account, server
    // password (always written empty, skipped when read), database, DB type.
    void Serialize(CArchive& ar) override;

    void SetServerName(const CString& str) { m_strServerName = str; }
    void SetServerAcc(const CString& str) { m_strServerAcc = str; }
    void SetServerPwd(const CString& str) { m_strServerPwd = str; }
    void SetDBName(const CString& str) { m_strDBName = str; }
    void SetDBType(const CString& str) { m_strDBType = str; }

    // The connection the report's data sources open on.
    const ConnectionPtr& GetConnection() const { return m_pConnection; }
    void SetConnection(const ConnectionPtr& pConnection) { m_pConnection = pConnection; }

    // Connects the application's database to the account these settings
    // name, with the database's own credentials and without an employee
    // login, under the wait cursor. 1 with the connection set to the
    // application's; 0 after "FAIL To Open DB %s!" with no connection.
    int OpenDB();

    CString m_strFirst;          // stored and loaded; nothing reads it
    CString m_strServerName;     // "Server Name": the server, or an Access file's folder
    CString m_strServerAcc;      // "Server Account"
    CString m_strServerPwd;      // "Server Password": in memory only
    CString m_strDBName;         // "Database"
    CString m_strDBType;         // "DB Type": "ACCESS" or "SQLSERVER"
    ConnectionPtr m_pConnection; // run-time: none until opened or set
};

class CDC;
class CRptDrawInfo;

// The counting pass never goes past this page: the print dialog's page
// numbers are 16-bit.
constexpr int kRptMaxPages = 65534;

// Whether a page has room for the template's bands, judged before any page
// is drawn: the text names the band and the room a page has for it.
struct CRptPageRoom
{
    enum class Verdict
    {
        Fits,
        NothingPrints, // the margins, the Report Header, or the page header and footer
        RowsLeftOut    // a sub-body's row is taller than the room under the page header
    };
    Verdict verdict = Verdict::Fits;
    CString strText;
};

class CReport : public CObject
{
    DECLARE_SERIAL(CReport)
public:
    CReport();
    ~CReport() override;

    CReport(const CReport&) = delete;
    CReport& operator=(const CReport&) = delete;

    // The root record: format version (written as 32), the six visible
    // flags, mapping mode, orientation, paper size, paper length, paper width,
    // the four margins, then form name and paper source (only in files whose
    // version field is 32 or more), the database settings, the six bands in
    // storage order (Report Header, Report Footer, Page Header, Page Footer,
    // Top Main Body, Bottom Main Body) and the sub-bodies.
    //
    // A damaged or truncated template ends the read with the archive's
    // exception; the caller discards the half-loaded report.
    void Serialize(CArchive& ar) override;

    // Opens the template's database and resolves the report parameters of
    // every data source (ResolveParameters); 1 on success, 0 when the
    // database did not open or ResolveParameters gave 0.
    virtual int Prepare();

    // Asks for the report parameters of every data source through the
    // installed prompter, puts the values into the SQL texts and opens the
    // sources; the designed SQL texts are put back afterwards. Main data
    // sources first (a failure to open one does not stop the loop; a value
    // the parameter's kind refuses leaves that source closed), then every
    // sub-body's data source, linked to the first main data source whose SQL
    // does not mention "userinfo". 1, or 0 when a sub-body's prompt was
    // cancelled, one of its values was refused or its source did not open.
    int ResolveParameters();

    // Draws one printed page (the context's current page), or the whole
    // design surface when the context has no print information. A printed
    // page gives every band the printable width less the left and right
    // margins. 1, or 0 when the page has no room for the Report Header or
    // for the page header and footer (nothing of the page is drawn then;
    // CheckPageRoom says why). Shows nothing.
    virtual int PrintPage(CRptDrawInfo* pInfo);
    // What a page of the printer context (its printable area, less the
    // report's top and bottom margins) has no room for. The page routine
    // draws nothing of a page when the verdict is NothingPrints, and never
    // places a row that is RowsLeftOut; the caller tells the user once,
    // before the first page is drawn. Shows nothing.
    CRptPageRoom CheckPageRoom(CDC* pDC) const;
    // Hands nWidth to the report and to every band, group and sub-body.
    void SetBandWidth(int nWidth);
    // Every visible band in design order, sub-bodies always.
    void DrawDesign(CRptDrawInfo* pInfo);
    // Runs the page routine over every page without drawing and returns
    // the number of pages; the current page goes back to the minimum page.
    int CountPages(CRptDrawInfo* pInfo);
    // Resets the paging, puts the recordsets on their first rows, counts
    // the pages into the print dialog's range and resets again.
    void BeginPrinting(CRptDrawInfo* pInfo);
    void EndPrinting(CRptDrawInfo* pInfo);
    // The design surface's height, and the alternative total the design
    // view's size query uses.
    int GetBandsHeight() const;
    int GetDesignHeight() const;

    // Design-time operations (view coordinates of the design surface).
    // The object, band, group or sub-body under the point; the report
    // itself when nothing is hit.
    CObject* BandFromPoint(int x, int y);
    // 1 when the point is on a band's lower edge.
    int IsOnBandBorder(int x, int y);
    // Hides a fixed band (its objects stay); deletes a sub-body.
    void RemoveBand(CObject* pBand);
    // Moves the object to the end (drawn last) or the head of its band.
    void BringToTop(CRptCtrlObj* pObject);
    void BringToBottom(CRptCtrlObj* pObject);

    // The connection for the settings and every main data source.
    void SetConnection(const ConnectionPtr& pConnection);
    // The run-time filter of the sub-body's data source; nothing for an
    // index out of range.
    void SetSubBodyFilter(int nIndex, const CString& strFilter);
    // The order of the sub-body's rows (CRptDataSource::SetOrder); nothing
    // for an index out of range.
    void SetSubBodyOrder(int nIndex, const CString& strOrder);

    CRptDBSetting& GetDBSetting() { return m_DBSetting; }

    CRptDataSource* GetDataSource(int nIndex) const;
    int GetDataSourceCount() const { return static_cast<int>(m_DataSources.size()); }
    // Registers a main data source (the band loader and the designer's
    // insert command); the report does not own it, its band does.
    void AddDataSource(CRptDataSource* pSource) { m_DataSources.push_back(pSource); }
    // Forgets a main data source whose object is about to be deleted.
    void RemoveDataSource(CRptDataSource* pSource) { std::erase(m_DataSources, pSource); }

    // Takes the sub-body, makes the report its owner and appends it.
    CRptSubBody* AppendSubBody(std::unique_ptr<CRptSubBody> pSubBody);
    const std::vector<std::unique_ptr<CRptSubBody>>& GetSubBodies() const { return m_SubBodies; }
    int GetSubBodyCount() const { return static_cast<int>(m_SubBodies.size()); }

    void SetPaperSize(short nPaperSize) { m_nPaperSize = nPaperSize; }
    void SetOrientation(short nOrientation) { m_nOrientation = nOrientation; }
    void SetPaperSource(short nPaperSource) { m_nPaperSource = nPaperSource; }
    void SetMargins(int nLeft, int nTop, int nRight, int nBottom);
    void SetFormName(const CString& strFormName) { m_strFormName = strFormName; }

    CRptDBSetting m_DBSetting;
    CRptSection m_RptHeader;
    int m_nRptHeaderVisible = 1;
    CRptSection m_RptFooter;
    int m_nRptFooterVisible = 1;
    CRptSection m_PageHeader;
    int m_nPageHeaderVisible = 1;
    CRptSection m_PageFooter;
    int m_nPageFooterVisible = 1;
    CRptSection m_TopMainBody;
    int m_nTopMainBodyVisible = 1;
    CRptSection m_BottomMainBody;
    int m_nBottomMainBodyVisible = 1;

    int m_nMapMode = 6;       // always the twips mode
    short m_nOrientation = 1; // 1 portrait, 2 landscape
    short m_nPaperSize = 9;   // printer paper code; 9 is A4
    short m_nPaperLength = 0; // tenths of a millimetre; 0: given by the paper code
    short m_nPaperWidth = 0;
    int m_nLeftMargin = 0;
    int m_nTopMargin = 0;
    int m_nRightMargin = 0;
    int m_nBottomMargin = 0;
    CString m_strFormName;    // printer form name
    short m_nPaperSource = 7; // printer paper bin; 7 is automatic selection

    // Run-time state.
    int m_nFinished = 0;  // the page routine has placed the Report Footer
    int m_nBandWidth = 0; // handed to every band before drawing

private:
    std::vector<CRptDataSource*> m_DataSources;            // not owned: their bands own them
    std::vector<std::unique_ptr<CRptSubBody>> m_SubBodies; // print order
};

// What the designer's main window shows of a connected template: the field
// lists of the main data sources and of the sub-bodies. The designer's main
// frame implements it; the report finds it on the application's main window
// and shows nothing without it.
class IRptFieldList
{
public:
    virtual ~IRptFieldList() = default;
    virtual void ShowMainFieldList(CRptDataSource* pSource, int nIndex) = 0;
    virtual void ShowSubFieldList(CSubDataSource* pSource, int nIndex) = 0;
    virtual void ClearMainFieldList(int nIndex) = 0;
    virtual void ClearSubFieldList(int nIndex) = 0;
};

// The designer's template root: selection over every band, connecting with
// the field lists filled, and new sub-bodies.
class CReportEx : public CReport
{
    DECLARE_SERIAL(CReportEx)
public:
    // A new template of the designer: its bands' background colours are
    // white, the colour they are drawn in, so that their colour rows show
    // it. A template read from a file keeps its stored colours.
    CReportEx();
    // CReport::Prepare, then every field list shown or emptied.
    int Prepare() override;
    // A new sub-body with its sub data source numbered after the others.
    CRptSubBody* AddSubBody();
    void ClearSelection();
    CRptCtrlObj* SelectInRect(int nLeft, int nTop, int nRight, int nBottom);
    void MoveSelected(int dx, int dy);
    void DeleteSelected();
    void AlignSelected(const CRect& rcRef, int nMode);
};
