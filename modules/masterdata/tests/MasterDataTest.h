// The fixture of the master data tests: the page tests' stand-in main
// window on a fresh account of each provider, with every right, the
// module's classes registered and the stored layouts of its pages.
#pragma once

#include "pages/tests/PageFrameTest.h"

#include "account/AccountSchema.h"
#include "forms/DataInputView.h"
#include "modules/masterdata/MasterDataModule.h"
#include "platform/data/Connection.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/controls/FieldLook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class MasterDataTest : public PageFrameTest
{
protected:
    void SetUpAccount() override
    {
        RegisterMasterDataModule();
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        StoreLayouts();
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        PageFrameTest::TearDown();
    }

    // The stored layouts of the module's pages, as a new account holds
    // them.
    void StoreLayouts()
    {
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_28" || row.strTable == "Form_29" ||
                row.strTable == "Form_30" || row.strTable == "Form_41")
                Exec(row.strInsert);
    }

    // Sets or clears one bit of the employee's rights.
    void Allow(int nByte, int nBit, bool bOn)
    {
        BYTE& b = m_app.GetAllowment()[nByte];
        b = bOn ? static_cast<BYTE>(b | (1 << nBit)) : static_cast<BYTE>(b & ~(1 << nBit));
    }
    void AllowNothing() { std::memset(m_app.GetAllowment(), 0, m_app.GetAllowmentSize()); }

    template <class T> T* Open(const CRuntimeClass* pClass, LPCTSTR pszTitle = nullptr,
                               LPCTSTR pszCode = nullptr)
    {
        auto* pView = dynamic_cast<T*>(m_pFrame->ActiveView(pClass, pszTitle, pszCode));
        RunUntilIdle();
        return pView;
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

    // The main window as a PNG in FAB_MASTERDATA_PNG_DIR (the test's
    // temporary folder without it).
    void Picture(const std::string& name)
    {
        m_pFrame->Invalidate();
        RunUntilIdle();
        ::UpdateWindow(m_pFrame->m_hWnd);
        RunUntilIdle();
        const char* env = std::getenv("FAB_MASTERDATA_PNG_DIR");
        const std::string dir = env && *env ? env : ::testing::TempDir();
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, (dir + name).c_str()));
        std::printf("master data picture %s%s\n", dir.c_str(), name.c_str());
    }
};
