// How a dialog holding typed input asks before Escape throws it away. The
// kit has no questions of its own: the application root gives the one it
// asks before leaving unsaved work. Without it, Escape leaves such a dialog
// open (only its buttons close it).
import { createContext } from "react";

/** Asks whether to drop what was typed in a dialog; resolves true to drop it. */
export type DialogLeaveQuestion = () => Promise<boolean>;

export const DialogLeaveContext = createContext<DialogLeaveQuestion | null>(null);
