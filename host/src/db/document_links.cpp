#include "db/document_links.h"

#include <string>
#include <vector>

#include "db/file_version.h"
#include "db/statement.h"

namespace velmora {

Result<bool> every_document_has_its_patient(const DbLock& lock, std::string_view table) {
  auto version = data_version(lock);
  if (!version) return std::unexpected(version.error());
  std::vector<DocumentLinks>& known = lock.state().document_links;
  for (const DocumentLinks& links : known) {
    if (links.table == table && links.data_version == *version) return links.every_patient;
  }
  // `table` is one of the program's own names, never outside input. Its
  // patients are read in the order of its index by patient, each looked up
  // once: walking the documents in another order visits the patients' pages
  // at random.
  auto orphans = Statement::prepare(
      lock.conn(), "SELECT EXISTS (SELECT 1 FROM (SELECT DISTINCT patient_id AS id FROM " +
                       std::string(table) + ") d WHERE d.id NOT IN (SELECT id FROM patients))");
  if (!orphans) return std::unexpected(orphans.error());
  auto any = orphans->first_integer();
  if (!any) return std::unexpected(any.error());
  std::erase_if(known, [&](const DocumentLinks& links) { return links.table == table; });
  known.push_back({std::string(table), *version, *any == 0});
  return *any == 0;
}

}  // namespace velmora
