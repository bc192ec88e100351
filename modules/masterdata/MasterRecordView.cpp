#include "modules/masterdata/MasterRecordView.h"

#include "common/LanguageTable.h"
#include "forms/DataImport.h"
#include "grid/DLDBGrid.h"
#include "modules/masterdata/MasterRecordKinds.h"

IMPLEMENT_DYNAMIC(CMasterRecordView, CBasicListViewEx)
IMPLEMENT_DYNCREATE(CStkNameView, CMasterRecordView)
IMPLEMENT_DYNCREATE(CDepartmentView, CMasterRecordView)
IMPLEMENT_DYNCREATE(CWorkProcedureView, CMasterRecordView)

BEGIN_MESSAGE_MAP(CMasterRecordView, CBasicListViewEx)
ON_COMMAND(CMasterRecordView::kImportCmd, OnImport)
ON_UPDATE_COMMAND_UI(CMasterRecordView::kImportCmd, OnUpdateImport)
END_MESSAGE_MAP()

CMasterRecordView::CMasterRecordView(const MasterRecordKind& kind) : m_kind(kind)
{
    m_nAllowmentNo = kind.nAllowmentNo;
}

CStkNameView::CStkNameView() : CMasterRecordView(kStockKind) {}
CDepartmentView::CDepartmentView() : CMasterRecordView(kDepartmentKind) {}
CWorkProcedureView::CWorkProcedureView() : CMasterRecordView(kWorkProcedureKind) {}

const CRuntimeClass* CMasterRecordView::InitListKind()
{
    m_pGrid->SetTitle(m_kind.pszListTitle);
    return m_kind.pEditorClass;
}

void CMasterRecordView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = m_kind.pszListSql;
    g.TableName = m_kind.pszTable;
    g.EditorClass = InitListKind();
    for (const MasterListColumn& c : MasterListColumns())
        g.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, 75, 0, "", 0, 0, 0, nullptr,
                   "");
    g.AddKeyField(0);
}

void CMasterRecordView::OnImport()
{
    CDataImport import;
    import.ImportFromExcel(m_pGrid.get());
    OnRefresh();
}

void CMasterRecordView::OnUpdateImport(CCmdUI* pCmdUI)
{
    m_kind.pfnUpdateImport(pCmdUI);
}
