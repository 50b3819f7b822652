// The closing card of the settings page: the product's mark, name and version.
import { BrandPlus } from "../protection/AuthScreen";

export function AboutCard() {
  return (
    <section className="card about-card">
      <span className="about-mark">
        <BrandPlus />
      </span>
      <div className="about-text">
        <strong>Velmora</strong>
        <span>Version 1.0 · Application locale</span>
        <small>Base médicaments issue de la liste officielle (3 345 références).</small>
      </div>
    </section>
  );
}
