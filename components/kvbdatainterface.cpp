/*
 * Keeps the registered documents in a vector, in registration order, each with a process-wide id
 * from an atomic counter that starts at 1 and only increases. Lookups walk the vector by document
 * pointer. Registering a known document only replaces its interfaces, and unregistering erases its
 * entry.
 */
#include "kvbdatainterface.h"

#include <algorithm>
#include <atomic>

namespace marlog::components {

namespace {
// Ids are unique in the whole process, across registry objects too.
std::atomic<std::int64_t> g_nextDocumentId { 1 };
} // namespace

CKVBDataInterface::Entry* CKVBDataInterface::find(CDocument* document)
{
    for (Entry& e : m_entries)
        if (e.document == document)
            return &e;
    return nullptr;
}

HRESULT CKVBDataInterface::RegisterDocument(IKVBRawdata* rawdata, ITLVEngdata* engdata, CDocument* document)
{
    if (!document)
        return E_POINTER;
    if (Entry* e = find(document)) {
        e->rawdata = rawdata;
        e->engdata = engdata;
        return S_OK;
    }
    // Only a new document draws an id, and re-registering keeps the old one.
    m_entries.push_back(Entry { g_nextDocumentId++, rawdata, engdata, document });
    return S_OK;
}

HRESULT CKVBDataInterface::GetDocumentCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = std::int32_t(m_entries.size());
    return S_OK;
}

HRESULT CKVBDataInterface::GetDocument(std::int32_t index, IKVBRawdata** rawdata, ITLVEngdata** engdata,
                                       CDocument** document)
{
    const bool good = index >= 0 && std::size_t(index) < m_entries.size();
    const Entry* e = good ? &m_entries[std::size_t(index)] : nullptr;
    // A bad index still sets every requested output, to null.
    if (rawdata)
        *rawdata = e ? e->rawdata : nullptr;
    if (engdata)
        *engdata = e ? e->engdata : nullptr;
    if (document)
        *document = e ? e->document : nullptr;
    return good ? S_OK : E_INVALIDARG;
}

HRESULT CKVBDataInterface::FindDocument(CDocument* document)
{
    return document && find(document) ? S_OK : S_FALSE;
}

HRESULT CKVBDataInterface::GetDocumentId(CDocument* document, std::int64_t* id)
{
    if (!id)
        return E_POINTER;
    const Entry* e = document ? find(document) : nullptr;
    *id = e ? e->id : 0;
    return e ? S_OK : S_FALSE;
}

HRESULT CKVBDataInterface::UnregisterDocument(CDocument* document)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [document](const Entry& e) { return e.document == document; });
    if (it == m_entries.end())
        return S_FALSE;
    // Erasing shifts later entries down by one, so indexes from GetDocument hold only until the
    // next removal.
    m_entries.erase(it);
    return S_OK;
}

HRESULT CKVBDataInterface::FindDocumentId(std::int64_t id)
{
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; }) ? S_OK
                                                                                                          : S_FALSE;
}

} // namespace marlog::components
