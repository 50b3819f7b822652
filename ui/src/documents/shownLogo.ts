// Which stored logo the page draws: only an image carried in the profile
// itself. Anything else (a web or file address, left by an older version)
// would have the sheets fetch it when they are drawn, so it is not drawn.

const SHOWN_LOGO = /^data:image\/(png|jpeg|webp|svg\+xml)[;,]/i;

/** The logo when it is a data URL of a PNG, JPEG, WebP or SVG image; else null. */
export function shownLogo(logo: unknown): string | null {
  return typeof logo === "string" && SHOWN_LOGO.test(logo) ? logo : null;
}
