/*
 * Declares CKVBDataInterface, which implements IKVBDataInterface over a vector of Entry records;
 * each pairs a document pointer with its id and its raw- and engineering-data interfaces.
 */
#pragma once
// KVBDataInterfaces: the process-wide registry of open record documents.
#include "interfaces/ikvbdatainterface.h"

#include <vector>

namespace marlog::components {

class CKVBDataInterface final : public ComObject<IKVBDataInterface> {
public:
    HRESULT RegisterDocument(IKVBRawdata* rawdata, ITLVEngdata* engdata, CDocument* document) override;
    HRESULT GetDocumentCount(std::int32_t* count) override;
    HRESULT GetDocument(std::int32_t index, IKVBRawdata** rawdata, ITLVEngdata** engdata,
                        CDocument** document) override;
    HRESULT FindDocument(CDocument* document) override;
    HRESULT GetDocumentId(CDocument* document, std::int64_t* id) override;
    HRESULT UnregisterDocument(CDocument* document) override;
    HRESULT FindDocumentId(std::int64_t id) override;

private:
    struct Entry {
        std::int64_t id;
        IKVBRawdata* rawdata;
        ITLVEngdata* engdata;
        CDocument* document;
    };
    // The returned pointer points into m_entries and is valid only until the vector next changes.
    Entry* find(CDocument* document);
    std::vector<Entry> m_entries;
};

} // namespace marlog::components
