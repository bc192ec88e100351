// The record lists' commands and classes for the main window.
#include "lists/ListActions.h"

#include "lists/BasicListViewEx.h"
#include "lists/DataSheetListView.h"
#include "lists/DetailLists.h"
#include "lists/VQTreeView.h"
#include "ui/frames/NamedActions.h"

void RegisterListActions()
{
    AfxRegisterClass(RUNTIME_CLASS(CDataSheetListView));
    AfxRegisterClass(RUNTIME_CLASS(CBasicListViewEx));
    AfxRegisterClass(RUNTIME_CLASS(VQTreeView));
    for (const CDetailList& list : GetDetailLists())
    {
        // The handler keeps this pointer into the vector of GetDetailLists, so the vector must
        // neither change nor go away while commands can run. The handler gives 1 for an opened
        // list, 0 for null.
        const CDetailList* pList = &list;
        CNamedActions::Register(list.nCommand, [pList](const NamedActionArgs&)
                                { return OpenDetailList(*pList) ? 1 : 0; });
    }
}
