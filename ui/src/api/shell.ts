// The desktop shell's own services, reached through the same bridge as the
// host's commands but under the shell's reserved "shell:" names; the
// dispatcher never sees them.
import { invoke } from "./invoke";

/** Shows the item at `path` in the system file manager; rejects with the shell's message. */
export function showInFileManager(path: string): Promise<void> {
  return invoke<null>("shell:reveal", { paths: [path] }).then(() => undefined);
}
