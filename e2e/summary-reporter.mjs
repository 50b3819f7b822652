// Test reporter for the journeys: one line per failed test with its error,
// then the closing count alone on a line ("N passed, N failed", with
// ", N skipped" when some were skipped).
export default async function* summaryReporter(source) {
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  for await (const event of source) {
    const data = event.data ?? {};
    if (event.type === "test:pass" || event.type === "test:fail") {
      if (data.details?.type === "suite") {
        // A suite fails by itself only when its hooks fail; its tests count.
        if (event.type === "test:fail" && data.details?.error?.failureType !== "subtestsFailed") {
          failed += 1;
          yield `FAIL ${data.name} (${data.file ?? ""}): ${describe(data.details.error)}\n`;
        }
        continue;
      }
      if (data.skip || data.todo) {
        skipped += 1;
      } else if (event.type === "test:pass") {
        passed += 1;
        yield `ok   ${data.name}\n`;
      } else {
        failed += 1;
        yield `FAIL ${data.name} (${data.file ?? ""}): ${describe(data.details?.error)}\n`;
      }
    } else if (event.type === "test:stderr" || event.type === "test:stdout") {
      yield data.message;
    }
  }
  yield `${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ""}\n`;
}

function describe(error) {
  if (!error) return "failed";
  const cause = error.cause ?? error;
  return String(cause?.stack ?? cause?.message ?? cause);
}
