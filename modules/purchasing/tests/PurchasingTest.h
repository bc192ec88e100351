// The fixture of the purchasing tests: the page tests' stand-in main window
// on a fresh account of each provider, with every right, the module's
// classes registered, the stored layouts of its three page kinds, and the
// supplier and stock lookups of the master data standing in under their
// names (testing/stand_ins).
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "grid/LookupCombos.h"
#include "forms/DataInputView.h"
#include "ui/controls/PrintEdit.h"
#include "modules/purchasing/PurchasingModule.h"
#include "transmit/PageTransmit.h"
#include "platform/data/Connection.h"
#include "testing/stand_ins/MasterDataStandIns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Records the made pages a command offers to open.
class CRecordingOpener : public IMadePageOpener
{
public:
    void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                      const CString& strCode) override
    {
        m_opened.push_back(std::string(lpszListClass) + " " + lpszEditorClass + " " +
                           strCode.GetString());
    }
    std::vector<std::string> m_opened;
};

class PurchasingTest : public PageFrameTest
{
protected:
    void SetUpAccount() override
    {
        AfxRegisterClass(RUNTIME_CLASS(CSupplierLookupStandIn));
        AfxRegisterClass(RUNTIME_CLASS(CStockFieldStandIn));
        RegisterPurchasingModule();
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        StoreLayouts();
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        PageFrameTest::TearDown();
    }

    // The stored layouts of the purchase pages, as a new account holds them.
    void StoreLayouts()
    {
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_3" || row.strTable == "Form_4" || row.strTable == "Form_22" ||
                row.strTable == "Form_7" || row.strTable == "Form_23" || row.strTable == "Form_45")
                Exec(row.strInsert);
    }

    // The rows of the grid whose key column holds the codes, in that order.
    static std::vector<int> RowsOf(CDLDBGrid& g, std::initializer_list<const char*> codes)
    {
        std::vector<int> rows;
        for (const char* pszCode : codes)
            for (int n = 0; n < g.GetRowCount(); ++n)
                if (g.GetCellText(n, g.GetKeyColumn()) == pszCode) rows.push_back(n);
        return rows;
    }
    static void SelectCodes(CDLDBGrid& g, std::initializer_list<const char*> codes)
    {
        const std::vector<int> rows = RowsOf(g, codes);
        ASSERT_EQ(rows.size(), codes.size());
        g.ClearSelection();
        g.SetCurCell(rows[0], 0);
        for (int nRow : rows)
            g.SelectRow(nRow, TRUE);
    }

    // The main window as a PNG (see SavePicture).
    void Picture(const std::string& name)
    {
        SavePicture(*m_pFrame, "FAB_PURCHASING_PNG_DIR", "purchasing", name);
    }
};
