#!/usr/bin/env python3
"""Writes the stand-in medication list that the program compiles in.

The official list is not shipped with the sources. This list has its exact
format and figures: 3,345 compact JSON objects with the keys code, name, dci,
category, price, refPrice and ap in that order; unique 6-digit codes;
categories E/I/V 2,841/347/157; AP N/O 3,091/254; 541 names holding letters
outside ASCII; 4 names occurring twice; 548 distinct active substances; prices
from 0.44 to 625.335 with 1 to 3 decimals; refPrice never above price and equal
to it in 294 rows; names roughly in alphabetical order; 466,080 bytes in all.
The substances are real; every brand name is invented.

The output depends on nothing but this file (its own random generator), so
running it again gives the same bytes.

    python3 tools/make_seed.py [output]   (default host/src/db/seed/medications.json)
"""

import json
import os
import re
import sys

COUNT = 3345
CATEGORIES = {"E": 2841, "I": 347, "V": 157}
AP = {"N": 3091, "O": 254}
NON_ASCII_NAMES = 541
DOUBLED_NAMES = 4
DISTINCT_DCI = 548
EQUAL_REF_PRICE = 294
MIN_PRICE_MILLIS = 440
MAX_PRICE_MILLIS = 625335
TOTAL_BYTES = 466080


class Random:
    """splitmix64: small, fast and the same on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def unit(self):
        return (self.next() >> 11) / float(1 << 53)

    def choice(self, items):
        return items[self.below(len(items))]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


SUBSTANCES = """
ABACAVIR ACARBOSE ACEBUTOLOL ACECLOFENAC ACETAZOLAMIDE ACETYLCYSTEINE ACICLOVIR
ACIDE_ACETYLSALICYLIQUE ACIDE_ALENDRONIQUE ACIDE_ASCORBIQUE ACIDE_FOLIQUE ACIDE_FUSIDIQUE
ACIDE_MEFENAMIQUE ACIDE_TRANEXAMIQUE ACIDE_URSODESOXYCHOLIQUE ACIDE_VALPROIQUE ACIDE_ZOLEDRONIQUE
ACITRETINE ADALIMUMAB ADAPALENE ADRENALINE ALBENDAZOLE ALFUZOSINE ALLOPURINOL ALPRAZOLAM
AMBROXOL AMIKACINE AMILORIDE AMIODARONE AMISULPRIDE AMITRIPTYLINE AMLODIPINE AMOXICILLINE
AMPHOTERICINE_B AMPICILLINE ANASTROZOLE APIXABAN ARIPIPRAZOLE ATENOLOL ATORVASTATINE
ATROPINE AZATHIOPRINE AZITHROMYCINE BACLOFENE BECLOMETASONE BENZYLPENICILLINE BETAHISTINE
BETAMETHASONE BEVACIZUMAB BICALUTAMIDE BISACODYL BISOPROLOL BROMAZEPAM BROMOCRIPTINE
BUDESONIDE BUMETANIDE BUPIVACAINE BUPRENORPHINE BUSPIRONE CALCITRIOL CANDESARTAN CAPTOPRIL
CARBAMAZEPINE CARBIMAZOLE CARBOCISTEINE CARVEDILOL CEFACLOR CEFADROXIL CEFALEXINE CEFAZOLINE
CEFIXIME CEFOTAXIME CEFPODOXIME CEFTRIAXONE CEFUROXIME CELECOXIB CETIRIZINE CHLORAMPHENICOL
CHLORHEXIDINE CHLOROQUINE CHLORPROMAZINE CICLOPIROX CIMETIDINE CIPROFLOXACINE CISPLATINE
CITALOPRAM CLARITHROMYCINE CLINDAMYCINE CLOBETASOL CLOMIPHENE CLOMIPRAMINE CLONAZEPAM
CLOPIDOGREL CLOTRIMAZOLE CLOXACILLINE CODEINE COLCHICINE COLECALCIFEROL COLISTINE
CYCLOPHOSPHAMIDE CYPROTERONE DABIGATRAN DAPAGLIFLOZINE DESLORATADINE DESOGESTREL
DEXAMETHASONE DEXCHLORPHENIRAMINE DIAZEPAM DICLOFENAC DIGOXINE DILTIAZEM DIMENHYDRINATE
DIOSMINE DOMPERIDONE DONEPEZIL DOXAZOSINE DOXYCYCLINE DROSPIRENONE DULOXETINE DYDROGESTERONE
ENALAPRIL ENOXAPARINE ENTECAVIR EPLERENONE ERYTHROMYCINE ESCITALOPRAM ESOMEPRAZOLE ESTRADIOL
ETHINYLESTRADIOL ETORICOXIB EZETIMIBE FAMOTIDINE FEBUXOSTAT FELODIPINE FENOFIBRATE FENTANYL
FER_SULFATE FEXOFENADINE FINASTERIDE FLUCONAZOLE FLUDROCORTISONE FLUOXETINE FLUPHENAZINE
FLUTICASONE FOSFOMYCINE FUROSEMIDE GABAPENTINE GENTAMICINE GLIBENCLAMIDE GLICLAZIDE
GLIMEPIRIDE GLUCAGON GRANISETRON GRISEOFULVINE HALOPERIDOL HEPARINE HYDROCHLOROTHIAZIDE
HYDROCORTISONE HYDROXYCHLOROQUINE HYDROXYZINE HYOSCINE IBUPROFENE IMATINIB IMIPENEM
IMIPRAMINE INDAPAMIDE INDOMETACINE INSULINE_ASPARTE INSULINE_GLARGINE INSULINE_HUMAINE
INSULINE_LISPRO IPRATROPIUM IRBESARTAN ISONIAZIDE ISOSORBIDE_DINITRATE ISOTRETINOINE
ITRACONAZOLE IVABRADINE IVERMECTINE KETOCONAZOLE KETOPROFENE LABETALOL LACTULOSE LAMIVUDINE
LAMOTRIGINE LANSOPRAZOLE LERCANIDIPINE LETROZOLE LEVETIRACETAM LEVOCETIRIZINE LEVODOPA
LEVOFLOXACINE LEVONORGESTREL LEVOTHYROXINE LIDOCAINE LINAGLIPTINE LISINOPRIL LITHIUM
LOPERAMIDE LORATADINE LORAZEPAM LOSARTAN MACROGOL MEBENDAZOLE MEBEVERINE MEDROXYPROGESTERONE
MELOXICAM MEMANTINE MESALAZINE METFORMINE METHADONE METHOTREXATE METHYLDOPA METHYLPREDNISOLONE
METOCLOPRAMIDE METOPROLOL METRONIDAZOLE MICONAZOLE MIRTAZAPINE MISOPROSTOL MOMETASONE
MONTELUKAST MORPHINE MOXIFLOXACINE MUPIROCINE NAPROXENE NEBIVOLOL NEFOPAM NEOMYCINE
NICARDIPINE NIFEDIPINE NITROFURANTOINE NITROGLYCERINE NORETHISTERONE NYSTATINE OFLOXACINE
OLANZAPINE OLMESARTAN OMEPRAZOLE ONDANSETRON ORNIDAZOLE OSELTAMIVIR OXALIPLATINE OXYBUTYNINE
PANTOPRAZOLE PARACETAMOL PAROXETINE PERINDOPRIL PHENOBARBITAL PHENYTOINE PIROXICAM
POVIDONE_IODEE PRAVASTATINE PRAZIQUANTEL PREDNISOLONE PREDNISONE PREGABALINE PROGESTERONE
PROMETHAZINE PROPRANOLOL QUETIAPINE RABEPRAZOLE RALOXIFENE RAMIPRIL RANITIDINE RIFAMPICINE
RISPERIDONE RIVAROXABAN ROSUVASTATINE SALBUTAMOL SALMETEROL SERTRALINE SILDENAFIL
SIMVASTATINE SITAGLIPTINE SPIRAMYCINE SPIRONOLACTONE SUCRALFATE SULFAMETHOXAZOLE SULPIRIDE
SUMATRIPTAN TACROLIMUS TADALAFIL TAMOXIFENE TAMSULOSINE TELMISARTAN TENOFOVIR TERBINAFINE
TERBUTALINE TETRACYCLINE THEOPHYLLINE THIOCOLCHICOSIDE TIAPRIDE TICAGRELOR TIMOLOL TINIDAZOLE
TIOTROPIUM TOBRAMYCINE TOPIRAMATE TRAMADOL TRIMEBUTINE TRIMETAZIDINE TRIMETHOPRIME VALACICLOVIR
VALSARTAN VANCOMYCINE VENLAFAXINE VERAPAMIL VILDAGLIPTINE WARFARINE ZOLPIDEM ZOPICLONE
""".split()

# Pairs sold together, written "A + B" as in the official lists.
PAIRS = [
    ("AMOXICILLINE", "ACIDE_CLAVULANIQUE"), ("SULFAMETHOXAZOLE", "TRIMETHOPRIME"),
    ("PARACETAMOL", "CODEINE"), ("PARACETAMOL", "TRAMADOL"), ("LEVODOPA", "CARBIDOPA"),
    ("LOSARTAN", "HYDROCHLOROTHIAZIDE"), ("VALSARTAN", "HYDROCHLOROTHIAZIDE"),
    ("IRBESARTAN", "HYDROCHLOROTHIAZIDE"), ("PERINDOPRIL", "INDAPAMIDE"),
    ("PERINDOPRIL", "AMLODIPINE"), ("METFORMINE", "SITAGLIPTINE"), ("METFORMINE", "VILDAGLIPTINE"),
    ("ETHINYLESTRADIOL", "LEVONORGESTREL"), ("ETHINYLESTRADIOL", "DROSPIRENONE"),
    ("ETHINYLESTRADIOL", "DESOGESTREL"), ("FLUTICASONE", "SALMETEROL"), ("BUDESONIDE", "FORMOTEROL"),
    ("BETAMETHASONE", "ACIDE_SALICYLIQUE"), ("BETAMETHASONE", "GENTAMICINE"),
    ("DEXAMETHASONE", "TOBRAMYCINE"), ("DEXAMETHASONE", "NEOMYCINE"), ("TIMOLOL", "DORZOLAMIDE"),
    ("AMLODIPINE", "VALSARTAN"), ("AMLODIPINE", "ATORVASTATINE"), ("EZETIMIBE", "SIMVASTATINE"),
    ("ISONIAZIDE", "RIFAMPICINE"), ("LAMIVUDINE", "ZIDOVUDINE"), ("TENOFOVIR", "EMTRICITABINE"),
    ("PIPERACILLINE", "TAZOBACTAM"), ("IMIPENEM", "CILASTATINE"), ("ALGINATE_DE_SODIUM", "BICARBONATE_DE_SODIUM"),
    ("HYDROXYDE_D_ALUMINIUM", "HYDROXYDE_DE_MAGNESIUM"), ("CALCIUM", "COLECALCIFEROL"),
    ("FER_SULFATE", "ACIDE_FOLIQUE"), ("METRONIDAZOLE", "SPIRAMYCINE"), ("CHLORHEXIDINE", "LIDOCAINE"),
    ("LIDOCAINE", "ADRENALINE"), ("LIDOCAINE", "PRILOCAINE"), ("CANDESARTAN", "HYDROCHLOROTHIAZIDE"),
    ("TELMISARTAN", "HYDROCHLOROTHIAZIDE"), ("OLMESARTAN", "AMLODIPINE"), ("BISOPROLOL", "HYDROCHLOROTHIAZIDE"),
    ("ENALAPRIL", "HYDROCHLOROTHIAZIDE"), ("RAMIPRIL", "HYDROCHLOROTHIAZIDE"), ("SPIRONOLACTONE", "FUROSEMIDE"),
    ("AMILORIDE", "HYDROCHLOROTHIAZIDE"), ("DAPAGLIFLOZINE", "METFORMINE"), ("GLIMEPIRIDE", "METFORMINE"),
    ("ACIDE_ACETYLSALICYLIQUE", "CLOPIDOGREL"), ("DICLOFENAC", "MISOPROSTOL"), ("IPRATROPIUM", "SALBUTAMOL"),
    ("CLOTRIMAZOLE", "BETAMETHASONE"), ("MICONAZOLE", "HYDROCORTISONE"), ("NYSTATINE", "NEOMYCINE"),
    ("DEXCHLORPHENIRAMINE", "BETAMETHASONE"), ("PARACETAMOL", "CAFEINE"), ("IBUPROFENE", "PSEUDOEPHEDRINE"),
    ("PARACETAMOL", "PSEUDOEPHEDRINE"), ("CARBOCISTEINE", "PROMETHAZINE"), ("DIOSMINE", "HESPERIDINE"),
    ("MACROGOL", "ELECTROLYTES"), ("OMEPRAZOLE", "AMOXICILLINE"), ("ESTRADIOL", "DYDROGESTERONE"),
    ("LEVOTHYROXINE", "LIOTHYRONINE"), ("TRIMEBUTINE", "RUSCOGENINES"), ("TRAMADOL", "DEXKETOPROFENE"),
    ("THIOCOLCHICOSIDE", "DICLOFENAC"), ("ACICLOVIR", "HYDROCORTISONE"), ("ADAPALENE", "PEROXYDE_DE_BENZOYLE"),
    ("CLINDAMYCINE", "TRETINOINE"), ("CLINDAMYCINE", "PEROXYDE_DE_BENZOYLE"), ("ERYTHROMYCINE", "TRETINOINE"),
    ("FLUMETASONE", "ACIDE_SALICYLIQUE"), ("POLYMYXINE_B", "NEOMYCINE"), ("POLYMYXINE_B", "DEXAMETHASONE"),
    ("TOBRAMYCINE", "LOTEPREDNOL"), ("BRIMONIDINE", "TIMOLOL"), ("LATANOPROST", "TIMOLOL"),
    ("TRAVOPROST", "TIMOLOL"), ("BIMATOPROST", "TIMOLOL"), ("NEBIVOLOL", "HYDROCHLOROTHIAZIDE"),
    ("LERCANIDIPINE", "ENALAPRIL"), ("SACUBITRIL", "VALSARTAN"), ("EMPAGLIFLOZINE", "METFORMINE"),
    ("LINAGLIPTINE", "METFORMINE"), ("SAXAGLIPTINE", "METFORMINE"), ("ROSUVASTATINE", "EZETIMIBE"),
    ("ATORVASTATINE", "EZETIMIBE"), ("FENOFIBRATE", "SIMVASTATINE"), ("PRAVASTATINE", "FENOFIBRATE"),
    ("CALCIUM", "MAGNESIUM"), ("MAGNESIUM", "PYRIDOXINE"), ("THIAMINE", "PYRIDOXINE"),
    ("NAPROXENE", "ESOMEPRAZOLE"), ("DOMPERIDONE", "PARACETAMOL"), ("METOCLOPRAMIDE", "PARACETAMOL"),
    ("CODEINE", "IBUPROFENE"), ("OXYCODONE", "NALOXONE"), ("BUPRENORPHINE", "NALOXONE"),
    ("ABACAVIR", "LAMIVUDINE"), ("DOLUTEGRAVIR", "LAMIVUDINE"), ("LOPINAVIR", "RITONAVIR"),
    ("ARTEMETHER", "LUMEFANTRINE"), ("ATOVAQUONE", "PROGUANIL"), ("PYRIMETHAMINE", "SULFADOXINE"),
]

# Substances and groups that are named in the list in plain words, with
# lower-case letters.
WORDED = [
    "Vitamine B1 + B6 + B12", "Vaccin antitetanique adsorbe", "Vaccin antipoliomyelitique",
    "Vaccin contre l'hepatite B", "Vaccin antirabique", "Serum antitetanique",
    "Immunoglobuline humaine anti-D", "Multivitamines", "Oligoelements", "Extrait de pollen",
    "Lactobacillus acidophilus", "Saccharomyces boulardii", "Charbon active", "Huile de vaseline",
    "Eau pour preparations injectables", "Chlorure de sodium 0,9 %", "Glucose 5 %",
    "Ringer lactate", "Sels de rehydratation orale", "Levure de biere",
]

BRAND_START = ["A", "BE", "CA", "DO", "E", "FE", "GA", "HE", "I", "JU", "KE", "LO", "MA", "NO",
               "O", "PA", "QUE", "RE", "SA", "TA", "U", "VE", "XA", "ZO", "BRI", "CLA", "DRA",
               "FLO", "GLI", "PRO", "TRI", "STE", "SPA", "CHRO", "PHA"]
BRAND_MIDDLE = ["BA", "CE", "DI", "FO", "GU", "LA", "LI", "MO", "NE", "PI", "RA", "RO", "SI",
                "TE", "TO", "VA", "VI", "XI", "ZA", "CO", "DE", "MI", "NA", "PE", "RI", "TU"]
BRAND_END = ["X", "L", "NE", "DOL", "FEN", "MAX", "SAN", "TAL", "VIR", "ZOL", "CIN", "PRIL",
             "SOL", "TEX", "RYL", "LIX", "MED", "PHAR", "ZEN", "LAN", "GEN", "TIL", "VEX", "MYL"]

# (long form, short form, kind of strength and pack). The official lists write
# a form either way; both spellings of a form hold the same letters outside
# ASCII, or none.
ASCII_FORMS = [
    ("cp", "cp", "solid"), ("cp secable", "cp sec", "solid"), ("sirop", "sirop", "liquid"),
    ("suppositoire", "suppo", "solid"), ("collyre", "collyre", "eye"),
    ("solution buvable", "sol buv", "liquid"), ("suspension buvable", "susp buv", "liquid"),
    ("poudre pour suspension buvable", "pdre susp buv", "liquid"),
    ("solution injectable", "sol inj", "inject"), ("poudre pour solution injectable", "pdre sol inj", "inject"),
    ("pommade", "pde", "skin"), ("gel", "gel", "skin"), ("sachet", "sach", "solid"),
    ("capsule molle", "caps", "solid"), ("granules", "gran", "solid"), ("ovule", "ovule", "solid"),
    ("spray nasal", "spray nas", "spray"), ("solution pour perfusion", "sol perf", "inject"),
    ("lotion", "lotion", "skin"), ("inhalateur", "inhal", "spray"),
    ("gouttes buvables", "gttes buv", "liquid"), ("cp dispersible", "cp disp", "solid"),
]
ACCENT_FORMS = [
    ("comprimé", "comprimé", "solid"), ("comprimé pelliculé", "cp pelliculé", "solid"),
    ("comprimé effervescent", "comprimé efferv", "solid"), ("comprimé sécable", "cp séc", "solid"),
    ("gélule", "gél", "solid"), ("gélule gastro-résistante", "gél gastro-résist", "solid"),
    ("crème", "crème", "skin"), ("émulsion pour application cutanée", "émuls cut", "skin"),
    ("comprimé à libération prolongée", "cp à LP", "solid"),
    ("collyre en récipient unidose", "collyre récip unidose", "eye"),
    ("solution pour pulvérisation nasale", "sol pulvér nas", "spray"),
    ("granulés en sachet", "granulés", "solid"),
    ("solution injectable en seringue préremplie", "sol inj seringue préremplie", "inject"),
    ("gélule à libération prolongée", "gél LP", "solid"),
]
PACKS = {
    "solid": ["B/10", "B/14", "B/20", "B/28", "B/30", "B/60", "B/8", "B/16", "B/12", "B/100"],
    "liquid": ["FL/60 ml", "FL/100 ml", "FL/125 ml", "FL/150 ml", "FL/200 ml", "FL/30 ml"],
    "eye": ["FL/5 ml", "FL/10 ml", "B/20 unidoses", "FL/3 ml"],
    "inject": ["B/1 AMP", "B/5 AMP", "B/10 AMP", "FL/500 ml", "B/1 FL", "B/6 AMP"],
    "skin": ["T/15 g", "T/30 g", "T/40 g", "T/50 g", "FL/100 ml", "T/20 g"],
    "spray": ["FL/15 ml", "FL/10 ml", "FL/200 doses", "FL/120 doses"],
}
STRENGTHS = {
    "solid": [("mg", [1, 2, 2.5, 4, 5, 10, 20, 25, 40, 50, 75, 100, 150, 200, 250, 300, 400, 500, 850, 1000])],
    "liquid": [("mg/5 ml", [100, 125, 156.25, 250, 312.5]), ("mg/ml", [1, 2, 5, 10, 20, 40]), ("%", [0.1, 1, 2])],
    "eye": [("%", [0.1, 0.3, 0.5, 1]), ("mg/ml", [1, 3, 5])],
    "inject": [("mg", [1, 4, 10, 20, 40, 80, 100, 250, 500, 1000]), ("g", [1, 2]), ("UI", [1000, 5000, 100])],
    "skin": [("%", [0.05, 0.1, 1, 2, 5])],
    "spray": [("mg/ml", [0.5, 1, 10]), ("µg/dose", [50, 100, 200, 250])],
}
MICRO = [("µg", [25, 50, 75, 100, 125, 150, 200])]


def number_text(value):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return text.replace(".", ",")  # strengths are written the French way


def dci_text(raw):
    return raw.replace("_", " ")


def make_dcis(rng):
    singles = [dci_text(s) for s in SUBSTANCES]
    pairs = [dci_text(a) + " + " + dci_text(b) for a, b in PAIRS]
    dcis = []
    seen = set()
    for d in singles + pairs + WORDED:
        if d not in seen and len(d) <= 60:
            seen.add(d)
            dcis.append(d)
    # Triples fill the rest, as in the combined cold and vitamin products.
    while len(dcis) < DISTINCT_DCI:
        a, b, c = rng.choice(SUBSTANCES), rng.choice(SUBSTANCES), rng.choice(SUBSTANCES)
        if len({a, b, c}) < 3:
            continue
        d = " + ".join(dci_text(x) for x in sorted((a, b, c)))
        if d in seen or len(d) > 60:
            continue
        seen.add(d)
        dcis.append(d)
    if len(dcis) > DISTINCT_DCI:
        dcis = dcis[:DISTINCT_DCI]
    return dcis


def make_brand(rng, used):
    while True:
        parts = [rng.choice(BRAND_START)]
        for _ in range(rng.below(2) + 1):
            parts.append(rng.choice(BRAND_MIDDLE))
        parts.append(rng.choice(BRAND_END))
        brand = "".join(parts)
        if 4 <= len(brand) <= 14 and brand not in used:
            used.add(brand)
            return brand


def presentation(rng, brand, accented):
    """The parts of one name: brand, form (long and short), strength, unit,
    pack; `name_of` writes them."""
    forms = ACCENT_FORMS if accented == "form" else ASCII_FORMS
    long_form, short_form, kind = rng.choice(forms)
    if accented == "micro":
        long_form, short_form, kind = rng.choice([f for f in ASCII_FORMS if f[2] == "solid"])
        unit, values = MICRO[0]
    else:
        choices = [c for c in STRENGTHS[kind] if "µ" not in c[0]]
        unit, values = rng.choice(choices)
    return {
        "brand": brand, "long": long_form, "short": short_form, "use_short": rng.below(3) == 0,
        "strength": number_text(rng.choice(values)), "unit": unit, "spaced": rng.below(2) == 0,
        "pack": rng.choice(PACKS[kind]),
    }


def name_of(parts):
    form = parts["short"] if parts["use_short"] else parts["long"]
    sep = " " if parts["spaced"] else ""
    return "%s %s %s%s%s %s" % (parts["brand"], form, parts["strength"], sep, parts["unit"],
                                parts["pack"])


def price_text(millis):
    whole, frac = divmod(millis, 1000)
    frac_text = ("%03d" % frac).rstrip("0")
    return "%d.%s" % (whole, frac_text or "0")


def make_price(rng):
    # Log-uniform between the extremes, with 1, 2 or 3 decimals.
    low, high = MIN_PRICE_MILLIS, MAX_PRICE_MILLIS
    millis = int(low * (high / low) ** (rng.unit() ** 1.6))
    step = rng.choice([100, 10, 10, 1, 1, 1])
    millis = max(low, millis - millis % step)
    if millis % 100 == 0:
        millis += 100  # never a whole number of dinars
    return min(millis, high)


def exact_counts(rng, counts):
    values = []
    for value, n in counts.items():
        values += [value] * n
    rng.shuffle(values)
    return values


def utf8_len(text):
    return len(text.encode("utf-8"))


def object_text(m):
    return (
        '{"code":' + json.dumps(m["code"]) + ',"name":' + json.dumps(m["name"], ensure_ascii=False)
        + ',"dci":' + json.dumps(m["dci"]) + ',"category":' + json.dumps(m["category"])
        + ',"price":' + price_text(m["price"]) + ',"refPrice":' + price_text(m["ref"])
        + ',"ap":' + json.dumps(m["ap"]) + "}"
    )


def build():
    rng = Random(0x5645_4C4D_4F52_41)
    dcis = make_dcis(rng)
    singles = [d for d in dcis if "+" not in d]

    distinct = COUNT - DOUBLED_NAMES
    accents = ["form"] * (NON_ASCII_NAMES - 60) + ["micro"] * 60 + [None] * (distinct - NON_ASCII_NAMES)
    rng.shuffle(accents)

    rows, used_brands, seen = [], set(), set()
    dci_order = dcis[:]
    rng.shuffle(dci_order)
    brand_index = 0
    while len(rows) < distinct:
        # Every substance gets a brand first; later brands mostly carry a
        # single substance, as generics do.
        if brand_index < len(dci_order):
            dci = dci_order[brand_index]
        else:
            dci = rng.choice(singles) if rng.below(5) else rng.choice(dcis)
        brand_index += 1
        brand = make_brand(rng, used_brands)
        for _ in range(1 + rng.below(3)):
            if len(rows) == distinct:
                break
            accent = accents[len(rows)]
            for _attempt in range(50):
                parts = presentation(rng, brand, accent)
                name = name_of(parts)
                if name not in seen and 15 <= len(name) <= 99:
                    break
            else:
                continue
            seen.add(name)
            parts["dci"] = dci
            rows.append(parts)

    # The same product registered twice, under two codes.
    twins = set()
    while len(twins) < DOUBLED_NAMES:
        twins.add(rng.below(len(rows)))
    for i in sorted(twins):
        rows[i]["twin"] = True
        rows.append(dict(rows[i]))

    codes, used_codes = [], set()
    while len(codes) < COUNT:
        code = "%06d" % (100000 + rng.below(900000))
        if code not in used_codes:
            used_codes.add(code)
            codes.append(code)
    categories = exact_counts(rng, CATEGORIES)
    aps = exact_counts(rng, AP)
    equal_ref = set()
    while len(equal_ref) < EQUAL_REF_PRICE:
        equal_ref.add(rng.below(COUNT))
    prices = price_pairs(rng, equal_ref)
    prices_length = sum(len(price_text(p)) + len(price_text(r)) for p, r in prices)

    fit_length(rng, rows, prices_length)
    for r in rows:
        r["name"] = name_of(r)
    rows.sort(key=lambda r: r["name"])
    # Roughly alphabetical: the official list has a few rows out of place.
    for _ in range(40):
        i = rng.below(len(rows) - 1)
        rows[i], rows[i + 1] = rows[i + 1], rows[i]
    for i, r in enumerate(rows):
        r["code"], r["category"], r["ap"] = codes[i], categories[i], aps[i]
        r["price"], r["ref"] = prices[i]
    return rows


def price_pairs(rng, equal_ref):
    """Prices in thousandths with their reference tariffs, in list order."""
    pairs = []
    for i in range(COUNT):
        price = make_price(rng)
        if i in equal_ref:
            ref = price
        else:
            ref = int(price * (0.55 + 0.4 * rng.unit()))
            ref -= ref % rng.choice([100, 10, 1])
            ref = max(10, min(ref, price - 1))
            if ref % 1000 == 0:
                ref -= 10  # keep a decimal; still below the price
        pairs.append((price, ref))
    low, high = rng.below(COUNT), rng.below(COUNT)
    while high == low:
        high = rng.below(COUNT)
    pairs[low] = (MIN_PRICE_MILLIS, MIN_PRICE_MILLIS if low in equal_ref else 300)
    pairs[high] = (MAX_PRICE_MILLIS, MAX_PRICE_MILLIS if high in equal_ref else 512500)
    return pairs


def total_length(rows, prices_length):
    fixed = len('{"code":"000000","name":"","dci":"","category":"E","price":,"refPrice":,"ap":"N"}')
    return (2 + (len(rows) - 1) + prices_length
            + sum(fixed + utf8_len(name_of(r)) + len(r["dci"]) for r in rows))


def fit_length(rng, rows, prices_length):
    """Brings the whole text to TOTAL_BYTES: first by writing forms long or
    short, then by writing a strength with or without the space before its
    unit. Names that occur twice are left alone."""
    names = {name_of(r) for r in rows}
    order = [i for i in range(len(rows)) if not rows[i].get("twin")]
    rng.shuffle(order)
    total = total_length(rows, prices_length)
    for knob in ("use_short", "spaced"):
        for i in order:
            gap = TOTAL_BYTES - total
            if gap == 0:
                return
            r = rows[i]
            old = name_of(r)
            r[knob] = not r[knob]
            new = name_of(r)
            delta = utf8_len(new) - utf8_len(old)
            # Coarse steps only while they bring the total closer.
            if new in names or delta == 0 or (delta > 0) != (gap > 0) or abs(delta) > abs(gap) \
                    or not 15 <= len(new) <= 99:
                r[knob] = not r[knob]
                continue
            names.discard(old)
            names.add(new)
            total += delta
    if total != TOTAL_BYTES:
        sys.exit("could not fit the list to %d bytes (%d)" % (TOTAL_BYTES, total))


def check(text):
    """Refuses a list that misses one of the documented figures."""
    data = text.encode("utf-8")
    assert len(data) == TOTAL_BYTES, len(data)
    objects = json.loads(text, object_pairs_hook=lambda pairs: pairs)
    assert len(objects) == COUNT
    keys = ["code", "name", "dci", "category", "price", "refPrice", "ap"]
    assert all([k for k, _ in o] == keys for o in objects)
    rows = [dict(o) for o in objects]
    codes = [r["code"] for r in rows]
    assert len(set(codes)) == COUNT and all(len(c) == 6 and c.isdigit() and c.isascii() for c in codes)
    for key, counts in (("category", CATEGORIES), ("ap", AP)):
        found = {}
        for r in rows:
            found[r[key]] = found.get(r[key], 0) + 1
        assert found == counts, found
    names = [r["name"] for r in rows]
    assert sum(1 for n in names if not n.isascii()) == NON_ASCII_NAMES
    assert all(15 <= len(n) <= 99 for n in names)
    assert len(names) - len(set(names)) == DOUBLED_NAMES
    assert all(names.count(n) <= 2 for n in set(names) if names.count(n) > 1)
    dcis = [r["dci"] for r in rows]
    assert len(set(dcis)) == DISTINCT_DCI and all(d.isascii() and 0 < len(d) <= 60 for d in dcis)
    numbers = re.findall(r'"(?:price|refPrice)":([^,}]+)', text)
    assert len(numbers) == 2 * COUNT and all(re.fullmatch(r"\d+\.\d{1,3}", n) for n in numbers)
    prices = [r["price"] for r in rows]
    assert min(prices) == MIN_PRICE_MILLIS / 1000 and max(prices) == MAX_PRICE_MILLIS / 1000
    assert all(0 < r["refPrice"] <= r["price"] for r in rows)
    assert sum(1 for r in rows if r["refPrice"] == r["price"]) == EQUAL_REF_PRICE
    assert all(v for r in rows for v in r.values())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "host", "src", "db", "seed", "medications.json")
    rows = build()
    text = "[" + ",".join(object_text(r) for r in rows) + "]"
    check(text)
    with open(out, "wb") as f:
        f.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
