#include "LazyTerminate.h"

// Constant-initialised, so terminators of any source file can link
// themselves in during static initialisation.
double_linked_list<LazyTerminate> LazyTerminate::fList;

bool LazyTerminate::InitializeAll()
{
    for (LazyTerminate* t = fList.first(); t; t = t->next()) {
        if (!t->Initialize()) {
            for (LazyTerminate* done = fList.first(); done != t; done = done->next())
                done->Terminate();
            return false;
        }
    }
    return true;
}

void LazyTerminate::TerminateAll()
{
    for (LazyTerminate* t = fList.first(); t; t = t->next())
        t->Terminate();
}

void LazyTerminate::KillAll()
{
    for (LazyTerminate* t = fList.first(); t; t = t->next())
        t->Kill();
}
