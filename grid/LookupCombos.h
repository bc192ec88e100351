// The lookup combos of the business tables: each builds the drop-down of
// CDLLookupCombo for its table (query, columns, key and name columns,
// editor view, tree of categories); the behaviour is the base's.
#pragma once

#include "grid/DLLookupCombo.h"

#include <vector>

// Adds the fourteen classes to the runtime classes forms create by name.
void RegisterLookupComboClasses();

class CCurrencyCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CCurrencyCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CCustCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CCustCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

// The customer types, picked in a tree.
class CCustTypeCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CCustTypeCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CDepartmentCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CDepartmentCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// Why a produce or outsourcing order typed into a lookup is not on its
// list: finished, stopped or not checked, said in those words with the
// field's caption for the first %s and the code for the second. pszTypes
// and pszOffered: the order kinds (ProduceOrder.TypeCode) and states the
// list offers, as SQL lists of numbers. Empty when the code names no
// order of those kinds, or one in an offered state. bReopenAdvice: a
// finished order is named with the way to open it again (unchecking its
// last receipt), for the pages that give back to an order or receive from
// it.
CString OrderNotOfferedReason(const CString& strTyped, const char* pszTypes,
                              const char* pszOffered, bool bReopenAdvice = false);

// The outsourcing orders (type code 1) a page may name: the checked ones,
// which the outsourcing issue's check accepts.
class CExtProduceCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CExtProduceCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    CString NotInListReason(const CString& strTyped) const override;

protected:
    // The order states the list offers, as an SQL list of numbers.
    virtual const char* OfferedStates() const { return "1"; }
};

// The lookup of the outsourced receipt and the outsourced return: their
// checks accept a finished and a stopped order as well as a checked one
// (a stopped order's goods already made still come in).
class CExtProduceOrStoppedCombo : public CExtProduceCombo
{
    DECLARE_SERIAL(CExtProduceOrStoppedCombo)

protected:
    const char* OfferedStates() const override { return "1,2,-1"; }
};

// Checked stock pages of the type codes its owner adds before creation;
// the lookup finds a page of any type.
class CInOutCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CInOutCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    // Owners add the page types between construction and creation; the
    // list becomes the list's type condition when the window is made.
    void AddTypeCode(int nCode) { m_typeCodes.push_back(nCode); }
    const std::vector<int>& GetTypeCodeList() const { return m_typeCodes; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    // The stock-page list shared with CFixInCombo, without its columns.
    CDLTreeListWnd* CreateStockPageDropDown();
    // The type codes joined with OR as terms of the format.
    CString TypeCodeCondition(const char* pszTermFormat) const;

    std::vector<int> m_typeCodes;
};

// Checked stock pages of its owner's types and always type 7; the lookup
// finds a page of any type.
class CFixInCombo : public CInOutCombo
{
    DECLARE_SERIAL(CFixInCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// The lots of the material its parent grid's row links it to.
class CLotCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CLotCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

class CMateCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CMateCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// The material types, picked in a tree.
class CMateTypeCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CMateTypeCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// Checked produce orders of outside factories (type code 2).
class COEMProduceCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(COEMProduceCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

// The stock on hand, of stock STK0003 until the owner sets another.
class COnHandCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(COnHandCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    void SetupDropDown() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

// Checked and finished produce plans with their lines.
class CPOCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CPOCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
};

// The lines of a produce plan; none until the owner names the plan.
class CPODtlCombo : public CDLLookupCombo
{
    DECLARE_SERIAL(CPODtlCombo)
public:
    CDLTreeListWnd* CreateDropDown() override;
    void SetupDropDown() override;
};
