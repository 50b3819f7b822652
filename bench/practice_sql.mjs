// The cheapest SQL this benchmark knows for the rows of each list command, on
// a generated practice: one statement that gives the total and the page's
// rows (the total on every row, and on a row of its own without id when the
// page is empty), for the sqlite3 shell to time and to compare with what the
// command answered. It is written for these searches and this file, not for
// the program's every case: texts are inlined, and a search shaped like the
// start of a document number is found by a range of the number index, since
// every number begins with its prefix.
//
// The searched texts are the program's: a patient's full name, phone and
// file number for the patients list; the patient's full name and phone, and
// the document's number (and a certificate's reason) for the documents. The
// queries given contain no letter that case or accent folding would change
// beyond ASCII, so the rows are the same with or without folding.

const quote = (text) => "'" + text.replace(/'/g, "''") + "'";
const likeText = (query) => quote("%" + query.replace(/[\\%_]/g, (c) => "\\" + c) + "%");
const like = (column, query) => `${column} LIKE ${likeText(query)} ESCAPE '\\'`;

const PATIENT_COLUMNS =
  "p.id, p.first_name, p.last_name, p.clinical_record, p.birth_date, p.sex, p.phone, p.email, p.address, p.insurance, " +
  "p.allergies, p.notes, p.created_at, p.updated_at, p.legacy_id";
const LIST_COLUMNS =
  `${PATIENT_COLUMNS}, (SELECT COUNT(*) FROM prescriptions r WHERE r.patient_id = p.id) AS prescription_count, ` +
  "NULLIF(MAX(COALESCE((SELECT MAX(r.date) FROM prescriptions r WHERE r.patient_id = p.id), ''), " +
  "COALESCE((SELECT MAX(c.date) FROM certificates c WHERE c.patient_id = p.id), '')), '') AS last_visit";

// The total (from `counted`) beside the page's rows (from `page`, with their
// `order`), the total alone when the page is empty.
const withTotal = (ctes, counted, page, order) =>
  `WITH ${ctes}${ctes ? ", " : ""}total AS (SELECT COUNT(*) AS total FROM ${counted}), ` +
  `rows AS (${page}) SELECT total.total, rows.* FROM total LEFT JOIN rows ON 1 ORDER BY ${order}`;

function patients(query, limit, offset) {
  if (query === "") {
    // Latest visit first (either document), then the latest change, then
    // the greatest id; the never-seen after them, by change.
    const visits =
      "seen AS (SELECT patient_id AS id, MAX(date) AS visit FROM (SELECT patient_id, date FROM prescriptions WHERE date > '' " +
      "UNION ALL SELECT patient_id, date FROM certificates WHERE date > '') GROUP BY patient_id), " +
      "ranked AS (SELECT p.id, COALESCE(s.visit, '') AS visit, p.updated_at FROM patients p LEFT JOIN seen s ON s.id = p.id " +
      `ORDER BY visit DESC, p.updated_at DESC, p.id DESC LIMIT ${limit} OFFSET ${offset})`;
    return withTotal(
      visits,
      "patients",
      `SELECT ${LIST_COLUMNS}, k.visit AS k_visit, k.updated_at AS k_updated FROM ranked k JOIN patients p ON p.id = k.id`,
      "rows.k_visit DESC, rows.k_updated DESC, rows.id DESC",
    );
  }
  // The full name holds any text that the first or the last name holds.
  const matches = `(${like("(first_name || ' ' || last_name)", query)} OR ${like("phone", query)} OR ${like("clinical_record", query)})`;
  const order = "last_name COLLATE NOCASE, first_name COLLATE NOCASE, id";
  return withTotal(
    `m AS MATERIALIZED (SELECT id, first_name, last_name FROM patients WHERE ${matches}), ` +
      `k AS (SELECT id FROM m ORDER BY ${order} LIMIT ${limit} OFFSET ${offset})`,
    "m",
    `SELECT ${LIST_COLUMNS} FROM k JOIN patients p ON p.id = k.id`,
    `rows.last_name COLLATE NOCASE, rows.first_name COLLATE NOCASE, rows.id`,
  );
}

// The documents whose number holds `query`: a range of the number index when
// the query is the start of a number, else a pass over that index.
function numberMatches(table, prefix, query) {
  if (query.toUpperCase().startsWith(prefix) && /^[A-Z0-9-]+$/i.test(query)) {
    const from = query.toUpperCase();
    const to = from.slice(0, -1) + String.fromCharCode(from.charCodeAt(from.length - 1) + 1);
    return `SELECT id, date FROM ${table} WHERE number >= ${quote(from)} AND number < ${quote(to)}`;
  }
  return `SELECT id, date FROM ${table} WHERE ${like("number", query)}`;
}

const PATIENT_OF_DOCUMENT = (query) => `(${like("(first_name || ' ' || last_name)", query)} OR ${like("phone", query)})`;

function documents({ table, alias, prefix, summary, own }, query, limit, offset) {
  const order = "date DESC, id DESC";
  const pageOf = (k) => `SELECT ${summary} FROM ${k} k JOIN ${table} ${alias} ON ${alias}.id = k.id JOIN patients p ON p.id = ${alias}.patient_id`;
  if (query === "") {
    return withTotal(
      `k AS (SELECT id FROM ${table} ORDER BY ${order} LIMIT ${limit} OFFSET ${offset})`,
      table,
      pageOf("k"),
      `rows.date DESC, rows.id DESC`,
    );
  }
  const mine = own(query).map((sql) => ` UNION ${sql}`).join("");
  const found =
    `pm AS MATERIALIZED (SELECT id FROM patients WHERE ${PATIENT_OF_DOCUMENT(query)}), ` +
    `nm AS MATERIALIZED (${numberMatches(table, prefix, query)}${mine})`;
  const counted = `(SELECT id FROM ${table} WHERE patient_id IN pm UNION SELECT id FROM nm)`;
  // Few documents of the patients found: read them by the patient index and
  // sort them. Many: walk the date index newest first until the page is full.
  const byPatient = `k AS (SELECT id, date FROM ${table} WHERE patient_id IN pm UNION SELECT id, date FROM nm ORDER BY ${order} LIMIT ${limit} OFFSET ${offset})`;
  const byDate =
    `k AS (SELECT id, date FROM (SELECT id, date FROM ${table} WHERE +patient_id IN pm ORDER BY ${order} LIMIT ${limit + offset}) ` +
    `UNION SELECT id, date FROM nm ORDER BY ${order} LIMIT ${limit} OFFSET ${offset})`;
  return [byPatient, byDate].map((k) => withTotal(`${found}, ${k}`, counted, pageOf("k"), `rows.date DESC, rows.id DESC`));
}

const PRESCRIPTIONS = {
  table: "prescriptions",
  alias: "r",
  prefix: "ORD-",
  summary:
    "r.id, r.number, r.patient_id, TRIM(p.first_name || ' ' || p.last_name) AS patient_name, p.sex AS patient_sex, r.date, " +
    "r.diagnosis, r.status, (SELECT COUNT(*) FROM prescription_items i WHERE i.prescription_id = r.id) AS item_count, r.created_at",
  own: () => [],
};

const CERTIFICATES = {
  table: "certificates",
  alias: "c",
  prefix: "CERT-",
  summary:
    "c.id, c.number, c.patient_id, TRIM(p.first_name || ' ' || p.last_name) AS patient_name, p.sex AS patient_sex, c.kind, c.date, " +
    "c.start_date, c.end_date, c.days, c.reason, c.created_at",
  own: (query) => [`SELECT id, date FROM certificates WHERE ${like("reason", query)}`],
};

function medications(query, limit, offset) {
  const matches = query === "" ? "1" : `(${like("name", query)} OR ${like("dci", query)} OR ${like("code", query)})`;
  const prefix = quote(query.replace(/[\\%_]/g, (c) => "\\" + c) + "%");
  const rank =
    query === ""
      ? "3"
      : `CASE WHEN code = ${quote(query)} THEN 0 WHEN lower(name) LIKE lower(${prefix}) ESCAPE '\\' THEN 1 ` +
        `WHEN lower(dci) LIKE lower(${prefix}) ESCAPE '\\' THEN 2 ELSE 3 END`;
  return withTotal(
    `m AS MATERIALIZED (SELECT id, name, ${rank} AS rank FROM medications WHERE ${matches})`,
    "m",
    "SELECT m.rank AS k_rank, x.id, x.code, x.name, x.dci, x.category, x.price, x.ref_price, x.ap, x.is_custom, x.created_at " +
      `FROM m JOIN medications x ON x.id = m.id ORDER BY m.rank, m.name COLLATE NOCASE, m.id LIMIT ${limit} OFFSET ${offset}`,
    "rows.k_rank, rows.name COLLATE NOCASE, rows.id",
  );
}

/**
 * The statements that give the rows of `command` with {query, limit, offset}
 * (the rows' id in the column named `id`): the benchmark times each and keeps
 * the cheapest.
 */
export function cheapestSql(command, args) {
  const sql = candidates(command, args);
  return Array.isArray(sql) ? sql : [sql];
}

function candidates(command, { query, limit, offset }) {
  switch (command) {
    case "list_patients":
      return patients(query, limit, offset);
    case "list_prescriptions":
      return documents(PRESCRIPTIONS, query, limit, offset);
    case "list_certificates":
      return documents(CERTIFICATES, query, limit, offset);
    case "list_medications":
      return medications(query, limit, offset);
    default:
      throw new Error(`no reference for ${command}`);
  }
}
