// The fixture of the production module tests: the page tests' stand-in
// main window on a fresh account of each provider, with every right, the
// module's classes registered, stand-ins for the classes of other modules
// that the production pages find by name, and the stored layouts of the
// production pages and the routing template.
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "forms/DataInputView.h"
#include "forms/DbObject.h"
#include "grid/DLDBGrid.h"
#include "lists/ListViewShared.h"
#include "modules/production/ProductionModule.h"
#include "platform/data/Connection.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/controls/FieldLook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class ProductionTest : public PagePrintTest
{
protected:
    ProductionTest() : PagePrintTest({}, {}) {}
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

    // Sets or clears one bit of the employee's rights.
    void Allow(int nByte, int nBit, bool bOn)
    {
        BYTE& b = m_app.GetAllowment()[nByte];
        b = bOn ? static_cast<BYTE>(b | (1 << nBit)) : static_cast<BYTE>(b & ~(1 << nBit));
    }

    template <class T>
    T* Open(const CRuntimeClass* pClass, LPCTSTR pszTitle = nullptr, LPCTSTR pszCode = nullptr)
    {
        auto* pView = dynamic_cast<T*>(m_pFrame->ActiveView(pClass, pszTitle, pszCode));
        RunUntilIdle();
        return pView;
    }

    void CloseAll()
    {
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }

    // The user types the text into the page's field.
    static void Type(CDataInputView& v, int nID, const char* pszText)
    {
        CWnd* pWnd = v.GetDlgItem(nID);
        ASSERT_NE(pWnd, nullptr) << nID;
        pWnd->SetWindowText(pszText);
        pWnd->SendMessage(EM_SETMODIFY, 1);
        v.SendMessage(WM_FIELDCHANGED, 0, nID);
    }

    // A new line typed into the grid: the cells by field name.
    static void TypeLine(CDLDBGrid& g, std::vector<std::pair<const char*, const char*>> cells)
    {
        const int nRow = g.GetRowCount();
        ASSERT_NE(g.AddRow(), nullptr);
        for (const auto& [field, text] : cells)
        {
            const int nCol = g.GetFieldIndex(field);
            ASSERT_GE(nCol, 0) << field;
            g.SetCellText(nRow, nCol, text);
        }
        g.SetRowState(nRow, GridRowAdded);
        g.SetModified(TRUE);
    }

    // Every row of the list's grid selected; the list's command run with
    // Yes to its question.
    void RunListCommand(CDLTreeListView& list, UINT nCmd)
    {
        CDLDBGrid& g = *list.GetGrid();
        g.Requery();
        for (int r = 0; r < g.GetRowCount(); ++r)
            g.SelectRow(r, TRUE);
        m_boxes.PushAnswer(IDYES);
        list.SendMessage(WM_COMMAND, nCmd);
        RunUntilIdle();
    }

    // The window as a PNG in FAB_PRODUCTION_PNG_DIR (the test's temporary
    // folder without it).
    void Picture(CWnd& w, const std::string& name)
    {
        w.Invalidate();
        RunUntilIdle();
        ::UpdateWindow(w.m_hWnd);
        RunUntilIdle();
        const char* env = std::getenv("FAB_PRODUCTION_PNG_DIR");
        const std::string dir = env && *env ? env : ::testing::TempDir();
        ASSERT_TRUE(SaveWindowImage(w.m_hWnd, (dir + name).c_str()));
        std::printf("production picture %s%s\n", dir.c_str(), name.c_str());
    }
};
