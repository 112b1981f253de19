// db/model/FamilyLink.cpp
// The family link; see FamilyLink.h.
#include "db/model/FamilyLink.h"

// Sets a link to its defaults; the sealing is created in the initializer list because Reset
// already clears through that pointer.
CFamilyLink::CFamilyLink()
    : m_sealing(new CSealingToParents)
{
    Reset();
}

CFamilyLink::~CFamilyLink() = default;

void CFamilyLink::Reset()
{
    CDataBaseObject::Clear();
    m_cFather = 'b';
    m_cMother = 'b';
    m_cStatus = 'V';
    m_sealing->Clear();
    m_nMarriage = 0;
    m_nNextOfMarriage = 0;
    m_nNextOfChild = 0;
}
