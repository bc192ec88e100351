// The fixture of the planning tests: the page tests' stand-in main window
// on a fresh account of each provider, with every right, the module's
// classes and actions registered, and stand-ins for the views of other
// modules that the generation commands open by name.
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "forms/DbObject.h"
#include "grid/DLDBGrid.h"
#include "lists/ListViewShared.h"
#include "platform/data/Connection.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "transmit/PageTransmit.h"

#include <cstring>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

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
    Strings m_opened;
};

class PlanningTest : public PagePrintTest
{
protected:
    PlanningTest() : PagePrintTest({}, {}) {}
    void SetUpAccount() override;
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        m_dialogs.Clear();
        PagePrintTest::TearDown();
    }

    // The stored layouts of a new account for these forms.
    void StoreLayouts(std::initializer_list<const char*> tables)
    {
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            for (const char* pszTable : tables)
                if (row.strTable == pszTable) Exec(row.strInsert);
    }

    void Bom(const char* pszProd, const char* pszMate, double dQty, double dWaste = 0)
    {
        Build().Row(
            "INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES(?, ?, ?, ?, "
            "'AllWP')",
            {_variant_t(pszProd), _variant_t(pszMate), _variant_t(dQty), _variant_t(dWaste)});
    }

    // The grid's rows, the named cells joined with '|'.
    static Strings RowTexts(CDLDBGrid& g, std::initializer_list<const char*> fields)
    {
        Strings out;
        for (int r = 0; r < g.GetRowCount(); ++r)
        {
            std::string row;
            for (const char* f : fields)
                row +=
                    (row.empty() ? "" : "|") + std::string(g.GetCellTextByName(r, f).GetString());
            if (row.find_first_not_of('|') != std::string::npos) out.push_back(row);
        }
        return out;
    }

    // Selects the rows of these codes in the list's grid, the first current.
    static void SelectCodes(CDLDBGrid& g, std::initializer_list<const char*> codes)
    {
        g.Requery();
        g.ClearSelection();
        bool bFirst = true;
        for (const char* pszCode : codes)
            for (int n = 0; n < g.GetRowCount(); ++n)
                if (g.GetCellText(n, g.GetKeyColumn()) == pszCode)
                {
                    if (bFirst) g.SetCurCell(n, 0);
                    bFirst = false;
                    g.SelectRow(n, TRUE);
                }
    }

    // Whether the view's update handler enables the command.
    static bool IsEnabled(CCmdTarget& target, UINT nID)
    {
        return AfxIsCommandEnabled(&target, nID, FALSE) != FALSE;
    }

    // The window as a PNG (see SavePicture).
    void Picture(CWnd& w, const std::string& name)
    {
        SavePicture(w, "FAB_PLANNING_PNG_DIR", "planning", name);
    }
};
