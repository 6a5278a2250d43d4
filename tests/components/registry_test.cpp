// The registry of open documents and the creation of the data components by
// their ProgIDs.
#include "components/registerdatacomponents.h"
#include "interfaces/ikvbdatainterface.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvworksession.h"
#include "platform/comruntime.h"

#include <gtest/gtest.h>

namespace {
// Documents are only keys here; addresses of a plain array stand in.
CDocument* Doc(int i)
{
    // Each i gives its own fixed address inside this array, so the registry can tell documents
    // apart by pointer; i must stay within 0 to 7.
    static char keys[8];
    return reinterpret_cast<CDocument*>(&keys[i]);
}
// A separate array from the one in Doc, so a raw store and a document never share an address; the
// same range for i holds.
IKVBRawdata* Raw(int i)
{
    static char keys[8];
    return reinterpret_cast<IKVBRawdata*>(&keys[i]);
}

// Tests call this more than once in one process, and other tests call RegisterDataComponentClasses
// too, so registering the classes again is expected to do no harm.
ComPtr<IKVBDataInterface> NewRegistry()
{
    RegisterDataComponentClasses();
    ComPtr<IKVBDataInterface> r;
    EXPECT_TRUE(CreateComObject(QString::fromLatin1(KVBDataInterfaceProgId), r));
    return r;
}
} // namespace

TEST(DataComponents, EachIsCreatedByItsProgId)
{
    RegisterDataComponentClasses();
    struct Case {
        const char* progId;
        IID iid;
    };
    // Each ProgID is asked for the interface its component is expected to expose; only creation
    // and the interface query are checked.
    for (const Case& c : { Case { "KVBDataInterfaces.CLSID_CCOMKVBDataInterface.1.0", IKVBDataInterface::iid },
                           Case { "TLVWorkSession.CLSID_CCOMTLVWorkSession.1.0", ITLVWorkSession::iid },
                           Case { "TLVStationData.CLSID_CTLVStationData.1.0", IKVBRawdata::iid },
                           Case { "TLVEngdata.CLSID_CCOMTLVEngdata.1.0", ITLVEngdata::iid } }) {
        void* p = nullptr;
        EXPECT_TRUE(CreateComObject(QString::fromLatin1(c.progId), c.iid, &p)) << c.progId;
        ASSERT_NE(p, nullptr);
        // CreateComObject hands back a reference, released here so each case leaves no object
        // behind.
        static_cast<IUnknown*>(p)->Release();
    }
    // Starts non-null so the check below shows that a refused interface clears the out pointer;
    // the engineering data component does not give IKVBRawdata.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CreateComObject(QStringLiteral("TLVEngdata.CLSID_CCOMTLVEngdata.1.0"), IKVBRawdata::iid, &p));
    EXPECT_EQ(p, nullptr);
}

TEST(DocumentRegistry, ListsInRegistrationOrderAndForgetsOnUnregister)
{
    auto r = NewRegistry();
    // The engineering store is null in every registration; only the document pointer is required,
    // and the refused third registration is not counted, so the count stays 2.
    EXPECT_EQ(r->RegisterDocument(Raw(0), nullptr, Doc(0)), S_OK);
    EXPECT_EQ(r->RegisterDocument(Raw(1), nullptr, Doc(1)), S_OK);
    EXPECT_EQ(r->RegisterDocument(Raw(2), nullptr, nullptr), E_POINTER);
    std::int32_t n = 0;
    r->GetDocumentCount(&n);
    EXPECT_EQ(n, 2);
    IKVBRawdata* raw = nullptr;
    // Starts non-null to show that GetDocument writes back the stored null engineering pointer.
    ITLVEngdata* eng = reinterpret_cast<ITLVEngdata*>(1);
    CDocument* doc = nullptr;
    // Indices are zero-based positions in registration order, so index 1 is the second document
    // registered.
    EXPECT_EQ(r->GetDocument(1, &raw, &eng, &doc), S_OK);
    EXPECT_EQ(raw, Raw(1));
    EXPECT_EQ(eng, nullptr);
    EXPECT_EQ(doc, Doc(1));
    // With two documents, index 2 is one past the end; the call fails and clears doc.
    EXPECT_NE(r->GetDocument(2, &raw, &eng, &doc), S_OK);
    EXPECT_EQ(doc, nullptr);

    EXPECT_EQ(r->FindDocument(Doc(0)), S_OK);
    // Unregistering moves later entries down: once Doc(0) is gone, Doc(1) is at index 0. A second
    // unregister of the same document gives S_FALSE, not an error.
    EXPECT_EQ(r->UnregisterDocument(Doc(0)), S_OK);
    EXPECT_NE(r->FindDocument(Doc(0)), S_OK);
    EXPECT_EQ(r->UnregisterDocument(Doc(0)), S_FALSE);
    EXPECT_EQ(r->GetDocument(0, &raw, &eng, &doc), S_OK);
    EXPECT_EQ(doc, Doc(1));
}

TEST(DocumentRegistry, IdsAreNeverReusedEvenForTheSameAddress)
{
    auto r = NewRegistry();
    r->RegisterDocument(Raw(0), nullptr, Doc(3));
    std::int64_t first = 0, again = 0, second = 0;
    // Ids are positive; 0 is what a failed lookup writes, as the end of this test shows.
    EXPECT_EQ(r->GetDocumentId(Doc(3), &first), S_OK);
    EXPECT_GT(first, 0);
    // Registering again replaces the stores and keeps the id.
    r->RegisterDocument(Raw(1), nullptr, Doc(3));
    r->GetDocumentId(Doc(3), &again);
    EXPECT_EQ(again, first);
    std::int32_t n = 0;
    r->GetDocumentCount(&n);
    EXPECT_EQ(n, 1);

    // The old id is not found again, even after the same address is registered once more below.
    r->UnregisterDocument(Doc(3));
    EXPECT_EQ(r->FindDocumentId(first), S_FALSE);
    // A later document at the same address is another document.
    r->RegisterDocument(Raw(0), nullptr, Doc(3));
    r->GetDocumentId(Doc(3), &second);
    EXPECT_NE(second, first);
    EXPECT_EQ(r->FindDocumentId(second), S_OK);
    EXPECT_EQ(r->FindDocumentId(first), S_FALSE);
    // Ids stay unique across registry objects.
    auto other = NewRegistry();
    other->RegisterDocument(Raw(0), nullptr, Doc(3));
    std::int64_t third = 0;
    other->GetDocumentId(Doc(3), &third);
    EXPECT_NE(third, second);
    // Doc(5) was never registered in other: the result is S_FALSE, not an error, and the id is set
    // to 0.
    EXPECT_EQ(other->GetDocumentId(Doc(5), &third), S_FALSE);
    EXPECT_EQ(third, 0);
}
