// Country names as the gazetteer shows them (at most 20 characters), and
// short forms of city names too long for its city column.
'use strict';

const COUNTRIES = {
    AE: 'United Arab Emirates', AF: 'Afghanistan', AL: 'Albania', AM: 'Armenia', AO: 'Angola',
    AR: 'Argentina', AT: 'Austria', AU: 'Australia', AZ: 'Azerbaijan', BA: 'Bosnia-Herzegovina',
    BD: 'Bangladesh', BE: 'Belgium', BF: 'Burkina Faso', BG: 'Bulgaria', BH: 'Bahrain', BJ: 'Benin',
    BO: 'Bolivia', BR: 'Brazil', BS: 'Bahamas', BW: 'Botswana', BY: 'Belarus', CA: 'Canada',
    CD: 'Congo (Kinshasa)', CF: 'Central African Rep.', CG: 'Congo (Brazzaville)', CH: 'Switzerland',
    CI: "Cote d'Ivoire", CL: 'Chile', CM: 'Cameroon', CN: 'China', CO: 'Colombia', CR: 'Costa Rica',
    CU: 'Cuba', CV: 'Cape Verde', CW: 'Curacao', CY: 'Cyprus', CZ: 'Czech Republic', DE: 'Germany',
    DJ: 'Djibouti', DK: 'Denmark', DO: 'Dominican Republic', DZ: 'Algeria', EC: 'Ecuador', EE: 'Estonia',
    EG: 'Egypt', ER: 'Eritrea', ES: 'Spain', ET: 'Ethiopia', FI: 'Finland', FR: 'France', GA: 'Gabon',
    GB: 'United Kingdom', GE: 'Georgia (country)', GH: 'Ghana', GN: 'Guinea', GQ: 'Equatorial Guinea',
    GR: 'Greece', GT: 'Guatemala', GW: 'Guinea-Bissau', GY: 'Guyana', HK: 'Hong Kong', HN: 'Honduras',
    HR: 'Croatia', HT: 'Haiti', HU: 'Hungary', ID: 'Indonesia', IE: 'Ireland', IL: 'Israel', IN: 'India',
    IQ: 'Iraq', IR: 'Iran', IS: 'Iceland', IT: 'Italy', JM: 'Jamaica', JO: 'Jordan', JP: 'Japan',
    KE: 'Kenya', KG: 'Kyrgyzstan', KH: 'Cambodia', KP: 'Korea, North', KR: 'Korea, South', KW: 'Kuwait',
    KZ: 'Kazakhstan', LA: 'Laos', LB: 'Lebanon', LK: 'Sri Lanka', LR: 'Liberia', LS: 'Lesotho',
    LT: 'Lithuania', LV: 'Latvia', LY: 'Libya', MA: 'Morocco', MD: 'Moldova', ME: 'Montenegro',
    MG: 'Madagascar', MK: 'North Macedonia', ML: 'Mali', MM: 'Myanmar', MN: 'Mongolia', MO: 'Macao',
    MR: 'Mauritania', MU: 'Mauritius', MV: 'Maldives', MW: 'Malawi', MX: 'Mexico', MY: 'Malaysia',
    MZ: 'Mozambique', NA: 'Namibia', NE: 'Niger', NG: 'Nigeria', NI: 'Nicaragua', NL: 'Netherlands',
    NO: 'Norway', NP: 'Nepal', NZ: 'New Zealand', OM: 'Oman', PA: 'Panama', PE: 'Peru',
    PG: 'Papua New Guinea', PH: 'Philippines', PK: 'Pakistan', PL: 'Poland', PR: 'Puerto Rico',
    PT: 'Portugal', PY: 'Paraguay', QA: 'Qatar', RE: 'Reunion', RO: 'Romania', RS: 'Serbia',
    RU: 'Russia', RW: 'Rwanda', SA: 'Saudi Arabia', SD: 'Sudan', SE: 'Sweden', SG: 'Singapore',
    SI: 'Slovenia', SK: 'Slovakia', SL: 'Sierra Leone', SN: 'Senegal', SO: 'Somalia', SR: 'Suriname',
    SS: 'South Sudan', SV: 'El Salvador', SY: 'Syria', TD: 'Chad', TG: 'Togo', TH: 'Thailand',
    TJ: 'Tajikistan', TL: 'Timor-Leste', TM: 'Turkmenistan', TN: 'Tunisia', TR: 'Turkey', TW: 'Taiwan',
    TZ: 'Tanzania', UA: 'Ukraine', UG: 'Uganda', UY: 'Uruguay', UZ: 'Uzbekistan', VE: 'Venezuela',
    VN: 'Viet Nam', XK: 'Kosovo', YE: 'Yemen', ZA: 'South Africa', ZM: 'Zambia', ZW: 'Zimbabwe',
};

const CITY_NAMES = {
    'Lexington-Fayette': 'Lexington',
    'Santa Cruz de la Sierra': 'Santa Cruz',
};

module.exports = { COUNTRIES, CITY_NAMES };
